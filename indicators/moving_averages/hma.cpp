// Hma: Hull moving average. WMA(half) and WMA(n) of the closes, half =
// max(1, ⌊n/2⌋); once both yield, 2·WMA(half) − WMA(n) feeds a WMA of length
// s = max(1, round(√n)), whose value is the output.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/weighted_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/moving_averages/cores/hull_construction.hpp"

namespace plenko {

class Hma {
public:
    static Expected<Hma, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close) { return hull_.update(close); }
    std::size_t warmup_period() const { return hull_.warmup_period(); }

private:
    explicit Hma(std::size_t n) : hull_(n) {}
    HullConstruction<WeightedAverage> hull_;
};

std::size_t hull_half_length(std::size_t n) { return n / 2 > 0 ? n / 2 : 1; }

std::size_t hull_smoothing_length(std::size_t n) {
    const std::size_t s = clamp_to_count(std::round(std::sqrt(static_cast<double>(n))));
    return s > 0 ? s : 1;
}

Expected<Hma, IndicatorError> Hma::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Hma(period);
}

IndicatorRow hma_row() {
    return make_row<Hma, InputKind::Close, ParamKind::Usize>(
        "Hma", {16},
        "Hull average: WMA(round √n) of 2·WMA(n/2) − WMA(n)")
        .with_params({window_param("period", "n")})
        .with_warmup("n + max(1, round(√n)) − 1");
}

}  // namespace plenko

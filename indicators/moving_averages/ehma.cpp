// Ehma: the Hull construction with exponential averages: EMA(half) and
// EMA(n) of the closes; once both yield, 2·EMA(half) − EMA(n) feeds an EMA(s).
// half and s as for Hma.

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/moving_averages/cores/hull_construction.hpp"

namespace plenko {

class Ehma {
public:
    static Expected<Ehma, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close) { return hull_.update(close); }
    std::size_t warmup_period() const { return hull_.warmup_period(); }

private:
    explicit Ehma(std::size_t n) : hull_(n) {}
    HullConstruction<ExponentialAverage> hull_;
};

Expected<Ehma, IndicatorError> Ehma::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Ehma(period);
}

IndicatorRow ehma_row() {
    return make_row<Ehma, InputKind::Close, ParamKind::Usize>(
        "Ehma", {16},
        "exponential Hull average: EMA(round √n) of 2·EMA(n/2) − EMA(n)")
        .with_params({window_param("period", "n")})
        .with_warmup("n + max(1, round(√n)) − 1");
}

}  // namespace plenko

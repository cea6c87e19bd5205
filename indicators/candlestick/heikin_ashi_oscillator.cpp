// HeikinAshiOscillator: the body of the plain Heikin-Ashi candle (its close
// minus its open), smoothed by an exponential average of length n seeded with
// the plain mean of the first n bodies. First value at bar n.

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/candlestick/cores/heikin_ashi_construction.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class HeikinAshiOscillator {
public:
    static Expected<HeikinAshiOscillator, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        const auto ha = construction_.next(c.open, c.high, c.low, c.close);
        return average_.update(ha[3] - ha[0]);
    }
    std::size_t warmup_period() const { return average_.length(); }

private:
    explicit HeikinAshiOscillator(std::size_t n) : average_(n) {}

    HeikinAshiConstruction construction_;
    ExponentialAverage average_;
};

Expected<HeikinAshiOscillator, IndicatorError> HeikinAshiOscillator::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return HeikinAshiOscillator(period);
}

IndicatorRow heikin_ashi_oscillator_row() {
    return make_row<HeikinAshiOscillator, InputKind::Candle, ParamKind::Usize>(
        "HeikinAshiOscillator", {10},
        "Heikin-Ashi close minus Heikin-Ashi open, smoothed by an SMA-seeded EMA of length n")
        .with_params({window_param("length", "n")})
        .with_warmup("n");
}

}  // namespace plenko

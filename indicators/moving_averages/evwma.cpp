// Evwma: elastic volume-weighted moving average. With V the volume of the
// last n candles and v the current one, the value moves from prev towards
// the close in proportion v / V: (v·close + (V − v)·prev) / V. Without volume
// in the window the last value is repeated (or, before the first one, the
// close is taken).

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Evwma {
public:
    static Expected<Evwma, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& candle);
    std::size_t warmup_period() const { return volumes_.length(); }

private:
    explicit Evwma(std::size_t n) : volumes_(n) {}

    RingWindow<double> volumes_;  // only the volumes enter V
    double volume_ = 0.0;         // V
    double value_ = 0.0;
    bool has_value_ = false;
};

Expected<Evwma, IndicatorError> Evwma::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Evwma(period);
}

std::optional<double> Evwma::update(const Candle& candle) {
    const double v = candle.volume;
    if (auto old = volumes_.push(v)) {
        volume_ = v + (volume_ - *old);
    } else {
        volume_ = v + volume_;
    }
    if (!volumes_.full()) return std::nullopt;
    const double prev = has_value_ ? value_ : candle.close;
    if (volume_ > 0.0) {
        value_ = (v * candle.close + (volume_ - v) * prev) / volume_;
    } else {
        value_ = prev;
    }
    has_value_ = true;
    return value_;
}

IndicatorRow evwma_row() {
    return make_row<Evwma, InputKind::Candle, ParamKind::Usize>(
        "Evwma", {20},
        "elastic volume-weighted average: moves by v/V of the gap, V the volume of n candles")
        .with_params({window_param("period", "n")})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko

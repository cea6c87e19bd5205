// Qstick: the simple average over n candles of close − open.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

class Qstick {
public:
    // check_period is the only validation; the constructor is private.
    static Expected<Qstick, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Qstick(period);
    }

    std::optional<double> update(const Candle& c) {
        // Each candle's body is pushed before the fullness check, so the n-th candle gives the
        // first mean.
        average_.push(c.close - c.open);
        if (!average_.full()) return std::nullopt;
        // For example, n = 3 with bodies 1, −2 and 4 gives 1.
        return average_.mean();
    }
    // The first value is at bar n, the length of the window.
    std::size_t warmup_period() const { return average_.length(); }

private:
    explicit Qstick(std::size_t n) : average_(n) {}
    WindowSum average_;  // exactly 0 over a window of doji bodies
};

IndicatorRow qstick_row() {
    // This row takes whole candles, since both open and close are used.
    return make_row<Qstick, InputKind::Candle, ParamKind::Usize>("Qstick", {14}, "SMA(n) of close − open")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

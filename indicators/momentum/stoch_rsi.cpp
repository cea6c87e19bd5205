// StochRsi: the stochastic of the RSI, 100·(rsi − min)/(max − min) over the last k RSI(p) values; 50 when max = min.

#include <cstddef>
#include <optional>

#include "indicators/blocks/relative_strength.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/momentum/cores/sliding_extremes.hpp"

namespace plenko {

// Each close goes to a RelativeStrength block. Each RSI it yields is pushed into a sliding window
// of k values, and the newest RSI is placed within that window's low–high span.
class StochRsi {
public:
    static Expected<StochRsi, IndicatorError> create(std::size_t rsi_length, std::size_t stochastic_length) {
        if (auto ok = check_periods({rsi_length, stochastic_length}); !ok) return unexpected(ok.error());
        return StochRsi(rsi_length, stochastic_length);
    }

    std::optional<double> update(double close) {
        const Maybe rsi = maybe(strength_.update(close));
        // No RSI reaches the window until the RelativeStrength block has warmed up; the window
        // then needs k more RSI values.
        if (!rsi.has) return std::nullopt;
        values_.push(rsi.value);
        if (!values_.full()) return std::nullopt;
        const double highest = values_.highest();
        const double lowest = values_.lowest();
        // When all k RSI values are equal the span is zero, so 50 is returned instead of dividing
        // by zero.
        if (highest == lowest) return 50.0;
        // With a window low of 30, a high of 70 and an RSI of 60, the value is 100·30/40 = 75.
        return 100.0 * (rsi.value - lowest) / (highest - lowest);
    }
    // The RSI first appears at close p + 1, and k values fill the window at p + 1 + k − 1 = p + k,
    // so the defaults 14 and 14 give 28.
    std::size_t warmup_period() const { return sat_add(strength_.length(), values_.length()); }

private:
    StochRsi(std::size_t p, std::size_t k) : strength_(p), values_(k) {}

    RelativeStrength strength_;
    SlidingExtremes values_;  // the last k RSI values
};

IndicatorRow stoch_rsi_row() {
    return make_row<StochRsi, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "StochRsi", {14, 14}, "stochastic of RSI(p) over k values: 100·(rsi − min)/(max − min); 50 when flat")
        .with_params({window_param("RSI length", "p"), window_param("stochastic length", "k")})
        .with_warmup("p + k");
}

}  // namespace plenko

// Pgo: pretty good oscillator, (close − SMA_n(close))/EMA_n(true range); when the average true range is not
// above 0 the previous value is repeated (nothing before the first).
//
// The first candle's true range is its high − low.

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

class Pgo {
public:
    // check_period is the only validation; the constructor is private.
    static Expected<Pgo, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Pgo(period);
    }

    std::optional<double> update(const Candle& c) {
        // The true range and its average advance on every candle, even on bars where no value is
        // returned.
        const Maybe range = maybe(range_average_.update(true_range_.update(c)));
        // average_ gives the simple mean of the closes and returns a Maybe directly.
        const Maybe mean = average_.update(c.close);
        if (!range.has || !mean.has) return std::nullopt;
        // A range average that is not above 0 leaves value_ unchanged, so the last value is
        // repeated. Dividing by it would give inf or NaN.
        if (range.value > 0.0) {
            value_ = (c.close - mean.value) / range.value;
            has_value_ = true;
        }
        // If the range average has never been above 0, there is nothing to repeat, so nothing is
        // returned even after warmup.
        if (!has_value_) return std::nullopt;
        return value_;
    }
    // Warmup follows the simple mean's window of n closes, the same n given to the range average.
    std::size_t warmup_period() const { return average_.length(); }

private:
    explicit Pgo(std::size_t n) : range_average_(n), average_(n) {}

    TrueRangeCore true_range_;
    ExponentialAverage range_average_;
    WindowSum average_;
    // The last oscillator value computed, repeated while the range average is not above 0.
    double value_ = 0.0;
    // Becomes true at the first bar with a positive range average and then stays true.
    bool has_value_ = false;
};

IndicatorRow pgo_row() {
    // The row is tagged FirstValue::NotBeforeWarmup because update can stay empty past warmup
    // while the range average is not above 0.
    return with_first_value(
        make_row<Pgo, InputKind::Candle, ParamKind::Usize>(
            "Pgo", {14}, "(close − SMA(n))/EMA(n) of the true range; the last value again while that average is 0"),
        FirstValue::NotBeforeWarmup)
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

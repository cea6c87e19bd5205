// TdMovingAverage: plain means of the candle's midpoint (high + low)/2 over
// a short and a long length (a < b); yields the short one, fields `st1`
// (short) and `st2` (long).

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TdMovingAverage {
public:
    static constexpr std::array<std::string_view, 2> field_names{"st1", "st2"};

    // Both lengths must be nonzero and the short one strictly below the long one, so a pair such
    // as (5, 5) or (13, 5) is rejected before check_period is reached.
    static Expected<TdMovingAverage, IndicatorError> create(std::size_t short_period, std::size_t long_period) {
        if (short_period == 0 || long_period == 0) return unexpected(IndicatorError::zero_period());
        if (short_period >= long_period) {
            return unexpected(IndicatorError::invalid_period("TD moving average ST1 period must be strictly less than ST2"));
        }
        // Each length then passes check_period on its own, and the first error it reports is
        // returned unchanged.
        if (auto ok = check_period(short_period); !ok) return unexpected(ok.error());
        if (auto ok = check_period(long_period); !ok) return unexpected(ok.error());
        return TdMovingAverage(short_period, long_period);
    }

    // The same midpoint feeds both averages on every candle, so they always see identical input
    // and differ only in length.
    std::optional<double> update(const Candle& c) {
        // (high + low)/2, as high/2 + low/2 where the sum could overflow.
        const double mid = safe_midpoint(c.high, c.low);
        const auto st1 = short_.update(mid);
        const auto st2 = long_.update(mid);
        // A value comes out only once both averages report one; until then out_ is left untouched,
        // so field_values stays NaN before the first pair.
        if (!st1 || !st2) return std::nullopt;
        out_ = {*st1, *st2};
        return out_[0];
    }
    // Warm-up follows the long length alone, since creation guarantees a < b.
    std::size_t warmup_period() const { return long_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    TdMovingAverage(std::size_t a, std::size_t b) : short_(a), long_(b) {}

    SimpleAverage short_;
    SimpleAverage long_;
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow td_moving_average_row() {
    return make_row<TdMovingAverage, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "TdMovingAverage", {5, 13}, "plain means of the candle midpoint over a short and a long length")
        .with_params({window_param("short period", "a").with_rule("below long period"),
                      window_param("long period", "b").at_least(2).with_rule("above short period")})
        .with_warmup("b");
}

}  // namespace plenko

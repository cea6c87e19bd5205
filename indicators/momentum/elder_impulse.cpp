// ElderImpulse: +1 when both the EMA of the closes and the MACD histogram rose from the previous bar, −1 when
// both fell, else 0; from the second consecutive bar on which both exist.

#include <algorithm>
#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/macd_lines.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"

namespace plenko {

class ElderImpulse {
public:
    static Expected<ElderImpulse, IndicatorError> create(std::size_t ema_length, std::size_t fast, std::size_t slow,
                                                         std::size_t signal) {
        if (auto ok = check_periods({ema_length, fast, slow, signal}); !ok) return unexpected(ok.error());
        // Equal lengths are rejected as well, because the fast period must be strictly below the
        // slow one.
        if (fast >= slow) {
            return unexpected(IndicatorError::invalid_period("fast period must be strictly less than slow period"));
        }
        return ElderImpulse(ema_length, fast, slow, signal);
    }

    std::optional<double> update(double close) {
        // The EMA and the MACD lines take the close on every bar, even before either has a value,
        // so both keep their own warm-up.
        const Maybe ema = maybe(ema_.update(close));
        const bool lines = lines_.update(close);
        // had_both records whether the previous bar had both values; a bar lacking either clears
        // it, so an output needs two consecutive bars with both.
        const bool had_both = has_previous_;
        has_previous_ = ema.has && lines;
        if (!has_previous_) return std::nullopt;
        const double histogram = lines_.values().histogram;
        // The previous values are read before they are overwritten, so the comparisons below use
        // the previous bar's values while this bar's are stored for the next one.
        const double previous_ema = previous_ema_;
        const double previous_histogram = previous_histogram_;
        previous_ema_ = ema.value;
        previous_histogram_ = histogram;
        // The first bar with both values only stores its values as the reference and yields
        // nothing.
        if (!had_both) return std::nullopt;
        // The comparisons are strict: a tie in either series, or movement in opposite directions,
        // yields 0.
        if (ema.value > previous_ema && histogram > previous_histogram) return 1.0;
        if (ema.value < previous_ema && histogram < previous_histogram) return -1.0;
        return 0.0;
    }
    std::size_t warmup_period() const { return warmup_; }

private:
    ElderImpulse(std::size_t ema_length, std::size_t fast, std::size_t slow, std::size_t signal)
        : ema_(ema_length),
          lines_(ExponentialAverage(fast), ExponentialAverage(slow), ExponentialAverage(signal)),
          warmup_(sat_add(std::max(ema_length, sat_sub(sat_add(slow, signal), 1)), 1)) {}

    ExponentialAverage ema_;
    MacdLines<ExponentialAverage, ExponentialAverage, ExponentialAverage> lines_;
    std::size_t warmup_;
    double previous_ema_ = 0.0;
    double previous_histogram_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow elder_impulse_row() {
    return make_row<ElderImpulse, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize,
                    ParamKind::Usize>(
        "ElderImpulse", {13, 12, 26, 9},
        "+1 when EMA(n) and the MACD histogram both rose, −1 when both fell, else 0")
        .with_params({window_param("EMA length", "e"),
                      window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period"),
                      window_param("signal period", "signal")})
        .with_warmup("max(e, slow + signal − 1) + 1");
}

}  // namespace plenko

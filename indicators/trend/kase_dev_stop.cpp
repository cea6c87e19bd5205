// KaseDevStop: over the last n two-bar ranges max(high, prev high) −
// min(low, prev low), d = mean + multiplier·population standard deviation.
// Long, the stop is the highest high of the run − d; short, the lowest low of
// the run + d. It starts long at its first value (bar n + 1); a close beyond
// the stop (strictly) turns the side and starts a new run at that candle,
// whose level is the bar's value.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class KaseDevStop {
public:
    static constexpr std::array<std::string_view, 2> field_names{"value", "direction"};

    static Expected<KaseDevStop, IndicatorError> create(std::size_t period, double multiplier);

    std::optional<double> update(const Candle& c) {
        if (!has_previous_) {
            remember(c);
            has_previous_ = true;
            return std::nullopt;
        }
        ranges_.push(max_keeping_numbers(c.high, prev_high_) - min_keeping_numbers(c.low, prev_low_));
        remember(c);
        if (!ranges_.full()) return std::nullopt;
        // The deviation is exactly 0 on a window of equal ranges.
        const double d = ranges_.mean() + multiplier_ * ranges_.std_dev();
        if (!started_) {
            started_ = true;
            start_long(c, d);
        } else if (long_) {
            run_high_ = max_keeping_numbers(run_high_, c.high);
            stop_ = run_high_ - d;
        } else {
            run_low_ = min_keeping_numbers(run_low_, c.low);
            stop_ = run_low_ + d;
        }
        // The candle is already in the run its close is compared with.
        if (long_ && c.close < stop_) {
            start_short(c, d);
        } else if (!long_ && c.close > stop_) {
            start_long(c, d);
        }
        out_ = {stop_, long_ ? 1.0 : -1.0};
        return out_[0];
    }
    std::size_t warmup_period() const { return sat_add(ranges_.length(), 1); }
    std::span<const double> field_values() const { return out_; }

private:
    KaseDevStop(std::size_t n, double multiplier) : ranges_(n), multiplier_(multiplier) {}

    void remember(const Candle& c) {
        prev_high_ = c.high;
        prev_low_ = c.low;
    }
    void start_long(const Candle& c, double d) {
        long_ = true;
        run_high_ = c.high;
        stop_ = run_high_ - d;
    }
    void start_short(const Candle& c, double d) {
        long_ = false;
        run_low_ = c.low;
        stop_ = run_low_ + d;
    }

    ShiftedMoments<2> ranges_;
    double multiplier_;
    bool has_previous_ = false;
    double prev_high_ = 0.0;
    double prev_low_ = 0.0;
    bool started_ = false;
    bool long_ = true;
    double run_high_ = 0.0;
    double run_low_ = 0.0;
    double stop_ = 0.0;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<KaseDevStop, IndicatorError> KaseDevStop::create(std::size_t period, double multiplier) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("Kase DevStop period must be >= 2"));
    return KaseDevStop(period, multiplier);
}

IndicatorRow kase_dev_stop_row() {
    return make_row<KaseDevStop, InputKind::Candle, ParamKind::Usize, ParamKind::F64>(
        "KaseDevStop", {20, 2},
        "run extreme ∓ (mean + multiplier·sd of the last n two-bar ranges); starts long, turns on a close beyond "
        "it with a new run at that candle")
        .with_params({window_param("period", "n").at_least(2), number_param("multiplier", "multiplier")})
        .with_warmup("n + 1");
}

}  // namespace plenko

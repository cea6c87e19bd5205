// ElderSafeZone: penetrations max(prev low − low, 0) (down) and max(high −
// prev high, 0) (up); over the last n bars each side's average is the sum of
// its non-zero penetrations over their number (0 when none). Long, the stop
// is max(previous stop, prev low − multiplier·average down) and the side
// turns short when the stop is above the close; short, it is min(previous
// stop, prev high + multiplier·average up) and the side turns long when the
// stop is below the close. A turn starts the new side's stop afresh from its
// own formula; the test also runs on the first value (bar n + 1).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/window_sum.hpp"

namespace plenko {

class ElderSafeZone {
public:
    static constexpr std::array<std::string_view, 2> field_names{"value", "direction"};

    static Expected<ElderSafeZone, IndicatorError> create(std::size_t period, double multiplier);

    std::optional<double> update(const Candle& c) {
        if (!has_previous_) {
            remember(c);
            has_previous_ = true;
            return std::nullopt;
        }
        downs_.push(std::max(prev_low_ - c.low, 0.0));
        ups_.push(std::max(c.high - prev_high_, 0.0));
        const double prev_low = prev_low_;
        const double prev_high = prev_high_;
        remember(c);
        if (!downs_.full()) return std::nullopt;
        // The stops hang off the previous candle; each side's level is
        // formed only when that side needs it.
        const auto long_level = [&] { return prev_low - multiplier_ * average(downs_); };
        const auto short_level = [&] { return prev_high + multiplier_ * average(ups_); };
        if (!started_) {
            started_ = true;
            stop_ = long_level();
        } else if (long_) {
            stop_ = max_keeping_numbers(stop_, long_level());
        } else {
            stop_ = min_keeping_numbers(stop_, short_level());
        }
        if (long_ && stop_ > c.close) {
            long_ = false;
            stop_ = short_level();
        } else if (!long_ && stop_ < c.close) {
            long_ = true;
            stop_ = long_level();
        }
        out_ = {stop_, long_ ? 1.0 : -1.0};
        return out_[0];
    }
    std::size_t warmup_period() const { return sat_add(downs_.length(), 1); }
    std::span<const double> field_values() const { return out_; }

private:
    ElderSafeZone(std::size_t n, double multiplier) : downs_(n), ups_(n), multiplier_(multiplier) {}

    // Mean of the non-zero penetrations in the window, 0 when there are none.
    static double average(const WindowSum& w) {
        if (w.nonzero() == 0) return 0.0;
        return w.sum() / static_cast<double>(w.nonzero());
    }

    void remember(const Candle& c) {
        prev_high_ = c.high;
        prev_low_ = c.low;
    }

    WindowSum downs_;
    WindowSum ups_;
    double multiplier_;
    bool has_previous_ = false;
    double prev_high_ = 0.0;
    double prev_low_ = 0.0;
    bool started_ = false;
    bool long_ = true;
    double stop_ = 0.0;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<ElderSafeZone, IndicatorError> ElderSafeZone::create(std::size_t period, double multiplier) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return ElderSafeZone(period, multiplier);
}

IndicatorRow elder_safe_zone_row() {
    return make_row<ElderSafeZone, InputKind::Candle, ParamKind::Usize, ParamKind::F64>(
        "ElderSafeZone", {10, 2},
        "prev low − multiplier·mean downside penetration (long, only rising) or prev high + multiplier·mean "
        "upside penetration (short, only falling); turns when the close crosses it")
        .with_params({window_param("period", "n"), number_param("multiplier", "multiplier")})
        .with_warmup("n + 1");
}

}  // namespace plenko

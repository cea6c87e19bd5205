// FibChannel: over the three latest 5 % swings A, B, C (oldest first) the
// A–C line base = A + slope·(i − iA), slope = (C − A)/(iC − iA), and lines
// parallel to it at 0.618, 1 and 1.618 times B's distance from it.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class FibChannel {
public:
    static constexpr std::array<std::string_view, 4> field_names{"base", "level_618", "level_1000", "level_1618"};

    static Expected<FibChannel, IndicatorError> create() { return FibChannel(); }

    std::optional<double> update(const Candle& c) {
        tracker_.update(c.high, c.low);
        if (tracker_.size() < 3) return std::nullopt;
        const SwingPivot& a = tracker_[0];
        const SwingPivot& b = tracker_[1];
        const SwingPivot& cc = tracker_[2];
        const std::uint64_t i = tracker_.bars() - 1;
        // Pivot indices strictly increase and i is past the newest, so every
        // difference below is positive.
        const double slope = (cc.price - a.price) / static_cast<double>(cc.index - a.index);
        const double base = a.price + slope * static_cast<double>(i - a.index);
        const double d = b.price - (a.price + slope * static_cast<double>(b.index - a.index));
        out_ = {base, base + 0.618 * d, base + d, base + 1.618 * d};
        return out_[0];
    }
    std::size_t warmup_period() const { return 3; }
    std::span<const double> field_values() const { return out_; }

private:
    FibChannel() = default;

    SwingTracker<3> tracker_;
    std::array<double, 4> out_{NAN, NAN, NAN, NAN};
};

IndicatorRow fib_channel_row() {
    return with_first_value(
        make_row<FibChannel, InputKind::Candle>(
            "FibChannel", {},
            "line through the swings A and C of the three latest 5 % swings and parallels at 0.618, 1, 1.618 "
            "times B's distance from it"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("3");
}

}  // namespace plenko

// FibFan: lines from the older of the two latest 5 % swings (p0 at bar i0)
// through the retracements by 0.382, 0.5, 0.618 at the newer swing's bar
// i1: fan_r = p0 + ((1 − r)·(p1 − p0))·t with t = (i − i0)/(i1 − i0).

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

class FibFan {
public:
    static constexpr std::array<std::string_view, 3> field_names{"fan_382", "fan_500", "fan_618"};

    static Expected<FibFan, IndicatorError> create() { return FibFan(); }

    std::optional<double> update(const Candle& c) {
        tracker_.update(c.high, c.low);
        if (tracker_.size() < 2) return std::nullopt;
        const SwingPivot& older = tracker_[0];
        const SwingPivot& newer = tracker_[1];
        const std::uint64_t i = tracker_.bars() - 1;
        // Index differences in integers, then as doubles; i1 > i0 always.
        const double t = static_cast<double>(i - older.index) / static_cast<double>(newer.index - older.index);
        const double p0 = older.price;
        const double move = newer.price - p0;
        out_ = {p0 + 0.618 * move * t, p0 + 0.5 * move * t, p0 + 0.382 * move * t};
        return out_[0];
    }
    std::size_t warmup_period() const { return 2; }
    std::span<const double> field_values() const { return out_; }

private:
    FibFan() = default;

    SwingTracker<2> tracker_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow fib_fan_row() {
    return with_first_value(
        make_row<FibFan, InputKind::Candle>(
            "FibFan", {},
            "fan lines p0 + (1 − r)·(p1 − p0)·(i − i0)/(i1 − i0), r = 0.382, 0.5, 0.618, from the two latest 5 % "
            "swings"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("2");
}

}  // namespace plenko

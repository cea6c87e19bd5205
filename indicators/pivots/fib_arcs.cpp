// FibArcs: arcs around the newer of the two latest 5 % swings:
// arc_r = p1 + (r·(p0 − p1))·s with s = √max(1 − t², 0) and
// t = (i − i1)/(i1 − i0), for r = 0.382, 0.5, 0.618. On the newer swing's
// bar they are the retracement levels; from t ≥ 1 on they all equal p1.

#include <algorithm>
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

class FibArcs {
public:
    static constexpr std::array<std::string_view, 3> field_names{"arc_382", "arc_500", "arc_618"};

    static Expected<FibArcs, IndicatorError> create() { return FibArcs(); }

    std::optional<double> update(const Candle& c) {
        tracker_.update(c.high, c.low);
        if (tracker_.size() < 2) return std::nullopt;
        const SwingPivot& older = tracker_[0];
        const SwingPivot& newer = tracker_[1];
        const std::uint64_t i = tracker_.bars() - 1;
        // i is past the newer swing and i1 > i0, so both differences are positive.
        const double t = static_cast<double>(i - newer.index) / static_cast<double>(newer.index - older.index);
        const double s = std::sqrt(std::max(1.0 - t * t, 0.0));
        const double p1 = newer.price;
        const double back = older.price - p1;
        out_ = {p1 + 0.382 * back * s, p1 + 0.5 * back * s, p1 + 0.618 * back * s};
        return out_[0];
    }
    std::size_t warmup_period() const { return 2; }
    std::span<const double> field_values() const { return out_; }

private:
    FibArcs() = default;

    SwingTracker<2> tracker_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow fib_arcs_row() {
    return with_first_value(
        make_row<FibArcs, InputKind::Candle>(
            "FibArcs", {},
            "arcs p1 + r·(p0 − p1)·√max(1 − t², 0), t = (i − i1)/(i1 − i0), r = 0.382, 0.5, 0.618, around the "
            "newer of the two latest 5 % swings"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("2");
}

}  // namespace plenko

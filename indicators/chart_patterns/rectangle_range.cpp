// RectangleRange: over the last four 5 % swings, both highs within 3 % of
// each other and both lows within 3 %: the signal by the newest swing, else 0.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/near_equal.hpp"
#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/chart_patterns/cores/four_swings.hpp"
#include "indicators/chart_patterns/cores/swing_pattern.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

namespace {
constexpr double kTolerance = 0.03;  // near-equality of chart-pattern levels
}  // namespace

class RectangleRange {
public:
    static Expected<RectangleRange, IndicatorError> create() { return RectangleRange(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &RectangleRange::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    RectangleRange() = default;

    // The pattern test over the last 4 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<4> core_;
};

double RectangleRange::signal(std::span<const SwingPivot> p) {
    const FourSwings s = four_swings(p);
    if (!near_equal(s.h1, s.h2, kTolerance) || !near_equal(s.l1, s.l2, kTolerance)) return 0.0;
    return signal_by_newest(p[3]);
}

IndicatorRow rectangle_range_row() {
    return with_first_value(
        make_row<RectangleRange, InputKind::Candle>(
            "RectangleRange", {},
            "flat highs and flat lows (within 3 %) over four 5 % swings, signed by the newest swing"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("5");
}

}  // namespace plenko

// DoubleTopBottom: on the bar that confirms a 5 % swing p2, the swing two
// back p0 within 3 % of it: −1 when p2 is a high (double top), +1 when a low.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/near_equal.hpp"
#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/chart_patterns/cores/swing_pattern.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

namespace {
constexpr double kTolerance = 0.03;  // near-equality of chart-pattern levels
}  // namespace

class DoubleTopBottom {
public:
    static Expected<DoubleTopBottom, IndicatorError> create() { return DoubleTopBottom(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &DoubleTopBottom::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    DoubleTopBottom() = default;

    // The pattern test over the last 3 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<3> core_;
};

double DoubleTopBottom::signal(std::span<const SwingPivot> p) {
    if (!near_equal(p[0].price, p[2].price, kTolerance)) return 0.0;
    return signal_by_newest(p[2]);
}

IndicatorRow double_top_bottom_row() {
    return with_first_value(
        make_row<DoubleTopBottom, InputKind::Candle>(
            "DoubleTopBottom", {},
            "-1 double top, +1 double bottom: the newest 5 % swing within 3 % of the swing two back"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("4");
}

}  // namespace plenko

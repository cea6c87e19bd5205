// CupAndHandle: over the last four 5 % swings (left rim, cup extreme, right
// rim, handle) with the rims within 3 %: +1 when the handle is a low
// strictly between the cup bottom and the right rim, −1 when it is a high
// strictly between the right rim and the cup top (inverted), else 0.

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

class CupAndHandle {
public:
    static Expected<CupAndHandle, IndicatorError> create() { return CupAndHandle(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &CupAndHandle::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    CupAndHandle() = default;

    // The pattern test over the last 4 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<4> core_;
};

double CupAndHandle::signal(std::span<const SwingPivot> p) {
    if (!near_equal(p[0].price, p[2].price, kTolerance)) return 0.0;
    const double cup = p[1].price;
    const double rim = p[2].price;
    const double handle = p[3].price;
    if (!is_swing_high(p[3])) return cup < handle && handle < rim ? 1.0 : 0.0;
    return rim < handle && handle < cup ? -1.0 : 0.0;
}

IndicatorRow cup_and_handle_row() {
    return with_first_value(
        make_row<CupAndHandle, InputKind::Candle>(
            "CupAndHandle", {},
            "+1 cup and handle, -1 inverted: rims within 3 % and the handle strictly inside the cup, over four 5 % swings"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("5");
}

}  // namespace plenko

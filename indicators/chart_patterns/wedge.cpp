// Wedge: over the last four 5 % swings, highs H1, H2 and lows L1, L2 (older
// first), dH = H2 − H1, dL = L2 − L1: −1 for a rising wedge (dL > dH > 0, the
// lows rising faster), +1 for a falling wedge (dH < dL < 0, the highs
// falling faster), else 0.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/chart_patterns/cores/four_swings.hpp"
#include "indicators/chart_patterns/cores/swing_pattern.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Wedge {
public:
    static Expected<Wedge, IndicatorError> create() { return Wedge(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &Wedge::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    Wedge() = default;

    // The pattern test over the last 4 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<4> core_;
};

double Wedge::signal(std::span<const SwingPivot> p) {
    const FourSwings s = four_swings(p);
    const double dh = s.h2 - s.h1;
    const double dl = s.l2 - s.l1;
    if (dl > dh && dl > 0.0 && dh > 0.0) return -1.0;
    if (dl < 0.0 && dh < 0.0 && dh < dl) return 1.0;
    return 0.0;
}

IndicatorRow wedge_row() {
    return with_first_value(
        make_row<Wedge, InputKind::Candle>(
            "Wedge", {},
            "-1 rising wedge (lows rising faster than highs), +1 falling wedge (highs falling faster than lows) over four 5 % swings"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("5");
}

}  // namespace plenko

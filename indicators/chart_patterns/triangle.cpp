// Triangle: over the last four 5 % swings, highs H1, H2 and lows L1, L2
// (older first): flat highs with rising lows +1 (ascending); falling highs
// with flat lows −1 (descending); falling, not flat, highs with rising lows
// the signal by the newest swing (symmetric); else 0. Flat is within 3 %,
// rising lows L2 > 1.03·L1, falling highs H2 < 0.97·H1.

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

class Triangle {
public:
    static Expected<Triangle, IndicatorError> create() { return Triangle(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &Triangle::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    Triangle() = default;

    // The pattern test over the last 4 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<4> core_;
};

double Triangle::signal(std::span<const SwingPivot> p) {
    const FourSwings s = four_swings(p);
    const bool flat_highs = near_equal(s.h1, s.h2, kTolerance);
    const bool flat_lows = near_equal(s.l1, s.l2, kTolerance);
    const bool rising_lows = s.l2 > 1.03 * s.l1;
    const bool falling_highs = s.h2 < 0.97 * s.h1;
    if (flat_highs) {
        if (rising_lows) return 1.0;
        return falling_highs && flat_lows ? -1.0 : 0.0;
    }
    if (!falling_highs) return 0.0;
    if (flat_lows) return -1.0;
    return rising_lows ? signal_by_newest(p[3]) : 0.0;
}

IndicatorRow triangle_row() {
    return with_first_value(
        make_row<Triangle, InputKind::Candle>(
            "Triangle", {},
            "+1 ascending (flat highs, rising lows), -1 descending (falling highs, flat lows), symmetric by the newest swing, over four 5 % swings"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("5");
}

}  // namespace plenko

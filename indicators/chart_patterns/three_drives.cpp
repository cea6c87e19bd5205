// ThreeDrives: over the last seven 5 % swings with legs Lk = |pk − pk−1|:
// L2/L1, L4/L3 and L6/L5 each in 1.13 – 1.75, the drives L2, L4, L6 equal
// within 20 % and the corrections L1, L3, L5 within 30 %: the signal by the
// newest swing, else 0.

#include <array>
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

class ThreeDrives {
public:
    static Expected<ThreeDrives, IndicatorError> create() { return ThreeDrives(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &ThreeDrives::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    ThreeDrives() = default;

    // The pattern test over the last 7 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<7> core_;
};

double ThreeDrives::signal(std::span<const SwingPivot> p) {
    std::array<double, 7> leg{};
    for (std::size_t k = 1; k < 7; ++k) leg[k] = std::fabs(p[k].price - p[k - 1].price);
    if (!within(leg[2] / leg[1], 1.13, 1.75)) return 0.0;
    if (!within(leg[4] / leg[3], 1.13, 1.75)) return 0.0;
    if (!within(leg[6] / leg[5], 1.13, 1.75)) return 0.0;
    if (!near_equal(leg[2], leg[4], 0.2) || !near_equal(leg[4], leg[6], 0.2)) return 0.0;
    if (!near_equal(leg[1], leg[3], 0.3) || !near_equal(leg[3], leg[5], 0.3)) return 0.0;
    return signal_by_newest(p[6]);
}

IndicatorRow three_drives_row() {
    return with_first_value(
        make_row<ThreeDrives, InputKind::Candle>(
            "ThreeDrives", {},
            "three drives: drive/correction ratios in 1.13-1.75, drives within 20 %, corrections within 30 %, over seven 5 % swings"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("8");
}

}  // namespace plenko

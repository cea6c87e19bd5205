// FlagPennant: over the last three 5 % swings (pole start p0, pole end p1,
// consolidation end p2), a pole p1 − p0 that is not 0 and a retrace
// |p2 − p1| under half of it: +1 when the pole ends at a high (bull flag),
// −1 when at a low.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/chart_patterns/cores/swing_pattern.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class FlagPennant {
public:
    static Expected<FlagPennant, IndicatorError> create() { return FlagPennant(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &FlagPennant::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    FlagPennant() = default;

    // The pattern test over the last 3 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<3> core_;
};

double FlagPennant::signal(std::span<const SwingPivot> p) {
    const double pole = p[1].price - p[0].price;
    if (pole == 0.0) return 0.0;
    if (!(std::fabs(p[2].price - p[1].price) < 0.5 * std::fabs(pole))) return 0.0;
    return is_swing_high(p[1]) ? 1.0 : -1.0;
}

IndicatorRow flag_pennant_row() {
    return with_first_value(
        make_row<FlagPennant, InputKind::Candle>(
            "FlagPennant", {},
            "+1 bull flag, -1 bear flag: the latest 5 % swing retraces less than half of the pole before it"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("4");
}

}  // namespace plenko

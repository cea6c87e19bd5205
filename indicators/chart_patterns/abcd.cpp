// Abcd: over the last four 5 % swings A, B, C, D: BC/AB = |B − C|/|B − A| in
// 0.382 – 0.886, CD/BC = |D − C|/|B − C| in 1.13 – 2.618 and the legs |B − A|
// and |D − C| equal within 10 %: the signal by D, else 0.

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

class Abcd {
public:
    static Expected<Abcd, IndicatorError> create() { return Abcd(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &Abcd::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    Abcd() = default;

    // The pattern test over the last 4 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<4> core_;
};

double Abcd::signal(std::span<const SwingPivot> p) {
    const double a = p[0].price;
    const double b = p[1].price;
    const double c = p[2].price;
    const double d = p[3].price;
    const double ab = std::fabs(b - a);
    const double bc = std::fabs(b - c);
    const double cd = std::fabs(d - c);
    if (!within(bc / ab, 0.382, 0.886)) return 0.0;
    if (!within(cd / bc, 1.13, 2.618)) return 0.0;
    if (!near_equal(ab, cd, 0.1)) return 0.0;
    return signal_by_newest(p[3]);
}

IndicatorRow abcd_row() {
    return with_first_value(
        make_row<Abcd, InputKind::Candle>(
            "Abcd", {},
            "AB=CD: BC/AB in 0.382-0.886, CD/BC in 1.13-2.618 and equal AB and CD legs (10 %) over four 5 % swings, signed by D"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("5");
}

}  // namespace plenko

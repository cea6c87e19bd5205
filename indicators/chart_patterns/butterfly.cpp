// Butterfly: the five-point harmonic pattern over the last five 5 % swings
// X, A, B, C, D: AB/XA in 0.74 – 0.84, BC/AB in 0.382 – 0.886, CD/BC in
// 1.618 – 2.618 and AD/XA in 1.27 – 1.618: the signal by D, else 0.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/chart_patterns/cores/harmonic_ratios.hpp"
#include "indicators/chart_patterns/cores/swing_pattern.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Butterfly {
public:
    static Expected<Butterfly, IndicatorError> create() { return Butterfly(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &Butterfly::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    Butterfly() = default;

    // The pattern test over the last 5 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<5> core_;
};

double Butterfly::signal(std::span<const SwingPivot> p) {
    static constexpr HarmonicRanges ranges{{0.74, 0.84}, {0.382, 0.886}, {1.618, 2.618}, {1.27, 1.618}};
    return harmonic_signal(p, ranges);
}

IndicatorRow butterfly_row() {
    return with_first_value(
        make_row<Butterfly, InputKind::Candle>(
            "Butterfly", {},
            "Butterfly: AB/XA 0.74-0.84, BC/AB 0.382-0.886, CD/BC 1.618-2.618, AD/XA 1.27-1.618 over five 5 % swings, signed by D"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("6");
}

}  // namespace plenko

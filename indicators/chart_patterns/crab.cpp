// Crab: the five-point harmonic pattern over the last five 5 % swings
// X, A, B, C, D: AB/XA in 0.382 – 0.618, BC/AB in 0.382 – 0.886, CD/BC in
// 2.24 – 3.618 and AD/XA in 1.55 – 1.65: the signal by D, else 0.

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

class Crab {
public:
    static Expected<Crab, IndicatorError> create() { return Crab(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &Crab::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    Crab() = default;

    // The pattern test over the last 5 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<5> core_;
};

double Crab::signal(std::span<const SwingPivot> p) {
    static constexpr HarmonicRanges ranges{{0.382, 0.618}, {0.382, 0.886}, {2.24, 3.618}, {1.55, 1.65}};
    return harmonic_signal(p, ranges);
}

IndicatorRow crab_row() {
    return with_first_value(
        make_row<Crab, InputKind::Candle>(
            "Crab", {},
            "Crab: AB/XA 0.382-0.618, BC/AB 0.382-0.886, CD/BC 2.24-3.618, AD/XA 1.55-1.65 over five 5 % swings, signed by D"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("6");
}

}  // namespace plenko

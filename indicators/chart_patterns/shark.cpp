// Shark: the five-point harmonic pattern over the last five 5 % swings
// X, A, B, C, D: AB/XA in 1.13 – 1.618, BC/AB in 1.618 – 2.24, CD/BC in
// 0.382 – 0.886 and AD/XA in 0.886 – 1.13: the signal by D, else 0.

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

class Shark {
public:
    static Expected<Shark, IndicatorError> create() { return Shark(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &Shark::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    Shark() = default;

    // The pattern test over the last 5 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<5> core_;
};

double Shark::signal(std::span<const SwingPivot> p) {
    static constexpr HarmonicRanges ranges{{1.13, 1.618}, {1.618, 2.24}, {0.382, 0.886}, {0.886, 1.13}};
    return harmonic_signal(p, ranges);
}

IndicatorRow shark_row() {
    return with_first_value(
        make_row<Shark, InputKind::Candle>(
            "Shark", {},
            "Shark: AB/XA 1.13-1.618, BC/AB 1.618-2.24, CD/BC 0.382-0.886, AD/XA 0.886-1.13 over five 5 % swings, signed by D"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("6");
}

}  // namespace plenko

// Gartley: the five-point harmonic pattern over the last five 5 % swings
// X, A, B, C, D: AB/XA in 0.55 – 0.7, BC/AB in 0.382 – 0.886, CD/BC in
// 1.13 – 1.618 and AD/XA in 0.74 – 0.84: the signal by D, else 0.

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

class Gartley {
public:
    static Expected<Gartley, IndicatorError> create() { return Gartley(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &Gartley::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    Gartley() = default;

    // The pattern test over the last 5 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<5> core_;
};

double Gartley::signal(std::span<const SwingPivot> p) {
    static constexpr HarmonicRanges ranges{{0.55, 0.7}, {0.382, 0.886}, {1.13, 1.618}, {0.74, 0.84}};
    return harmonic_signal(p, ranges);
}

IndicatorRow gartley_row() {
    return with_first_value(
        make_row<Gartley, InputKind::Candle>(
            "Gartley", {},
            "Gartley: AB/XA 0.55-0.7, BC/AB 0.382-0.886, CD/BC 1.13-1.618, AD/XA 0.74-0.84 over five 5 % swings, signed by D"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("6");
}

}  // namespace plenko

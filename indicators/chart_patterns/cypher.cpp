// Cypher: over the last five 5 % swings X, A, B, C, D: AB/XA = |(B − A)/(A − X)|
// in 0.382 – 0.618, XC/XA = |(C − X)/(A − X)| in 1.272 – 1.414 and
// CD/XC = |(D − C)/(C − X)| in 0.74 – 0.83: the signal by D, else 0.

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

class Cypher {
public:
    static Expected<Cypher, IndicatorError> create() { return Cypher(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &Cypher::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    Cypher() = default;

    // The pattern test over the last 5 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<5> core_;
};

double Cypher::signal(std::span<const SwingPivot> p) {
    const double x = p[0].price;
    const double a = p[1].price;
    const double b = p[2].price;
    const double c = p[3].price;
    const double d = p[4].price;
    if (!within(std::fabs((b - a) / (a - x)), 0.382, 0.618)) return 0.0;
    if (!within(std::fabs((c - x) / (a - x)), 1.272, 1.414)) return 0.0;
    if (!within(std::fabs((d - c) / (c - x)), 0.74, 0.83)) return 0.0;
    return signal_by_newest(p[4]);
}

IndicatorRow cypher_row() {
    return with_first_value(
        make_row<Cypher, InputKind::Candle>(
            "Cypher", {},
            "Cypher: AB/XA in 0.382-0.618, XC/XA in 1.272-1.414, CD/XC in 0.74-0.83 over five 5 % swings, signed by D"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("6");
}

}  // namespace plenko

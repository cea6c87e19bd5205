// TripleTopBottom: on the bar that confirms a 5 % swing p4, p0 ≈ p2 and
// p2 ≈ p4 within 3 %: −1 when p4 is a high (triple top), +1 when a low.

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

namespace {
constexpr double kTolerance = 0.03;  // near-equality of chart-pattern levels
}  // namespace

class TripleTopBottom {
public:
    static Expected<TripleTopBottom, IndicatorError> create() { return TripleTopBottom(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &TripleTopBottom::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    TripleTopBottom() = default;

    // The pattern test over the last 5 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<5> core_;
};

double TripleTopBottom::signal(std::span<const SwingPivot> p) {
    if (!near_equal(p[0].price, p[2].price, kTolerance)) return 0.0;
    if (!near_equal(p[2].price, p[4].price, kTolerance)) return 0.0;
    return signal_by_newest(p[4]);
}

IndicatorRow triple_top_bottom_row() {
    return with_first_value(
        make_row<TripleTopBottom, InputKind::Candle>(
            "TripleTopBottom", {},
            "-1 triple top, +1 triple bottom: the newest 5 % swing and those two and four back within 3 %"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("6");
}

}  // namespace plenko

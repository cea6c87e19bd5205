// HeadAndShoulders: over the last five 5 % swings (left shoulder, neckline,
// head, neckline, right shoulder) with shoulders and neckline points each
// within 3 %: −1 when the right shoulder is a high and the head is above
// both shoulders, +1 when it is a low and the head is below both.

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

class HeadAndShoulders {
public:
    static Expected<HeadAndShoulders, IndicatorError> create() { return HeadAndShoulders(); }

    std::optional<double> update(const Candle& c) { return core_.update(c, &HeadAndShoulders::signal); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    HeadAndShoulders() = default;

    // The pattern test over the last 5 pivots, oldest first.
    static double signal(std::span<const SwingPivot> p);

    SwingPattern<5> core_;
};

double HeadAndShoulders::signal(std::span<const SwingPivot> p) {
    if (!near_equal(p[0].price, p[4].price, kTolerance)) return 0.0;
    if (!near_equal(p[1].price, p[3].price, kTolerance)) return 0.0;
    const double head = p[2].price;
    if (is_swing_high(p[4])) return head > p[0].price && head > p[4].price ? -1.0 : 0.0;
    return head < p[0].price && head < p[4].price ? 1.0 : 0.0;
}

IndicatorRow head_and_shoulders_row() {
    return with_first_value(
        make_row<HeadAndShoulders, InputKind::Candle>(
            "HeadAndShoulders", {},
            "-1 head and shoulders, +1 inverse: shoulders and neckline within 3 %, head beyond both shoulders"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("6");
}

}  // namespace plenko

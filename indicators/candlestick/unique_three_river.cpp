// UniqueThreeRiver: +1 for a black candle with body >= 0.5 of its non-zero
// range, a black candle with its body inside the first body and a lower low,
// then a white candle with body <= 0.3 of the first body opening at or above
// the second low and closing below the second close; else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class UniqueThreeRiver : public CandlePattern<UniqueThreeRiver, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double UniqueThreeRiver::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!black(first) || !body_at_least(first, 0.5)) return 0.0;
    if (!black(second) || !within_body(second.open, first) || !within_body(second.close, first)) return 0.0;
    if (!(second.low < first.low)) return 0.0;
    if (!white(third) || !(body(third) <= 0.3 * body(first))) return 0.0;
    return third.open >= second.low && third.close < second.close ? 1.0 : 0.0;
}

IndicatorRow unique_three_river_row() {
    return make_row<UniqueThreeRiver, InputKind::Candle>(
        "UniqueThreeRiver", {},
        "+1 for a black candle with body >= 0.5 of its non-zero range, a black candle with its body inside the "
        "first body and a lower low, then a white candle with body <= 0.3 of the first body opening at or above"
        " the second low and closing below the second close; else 0")
        .with_warmup("3");
}

}  // namespace plenko

// ThreeInside: a harami (as Harami) confirmed by the third candle: +1 bullish
// harami then white closing above the first open, -1 bearish harami then black
// closing below the first open, else 0.

#include "indicators/candlestick/cores/body_relations.hpp"
#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ThreeInside : public CandlePattern<ThreeInside, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double ThreeInside::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    const double harami = harami_signal(first, second);
    if (harami > 0.0 && white(third) && third.close > first.open) return 1.0;
    if (harami < 0.0 && black(third) && third.close < first.open) return -1.0;
    return 0.0;
}

IndicatorRow three_inside_row() {
    return make_row<ThreeInside, InputKind::Candle>(
        "ThreeInside", {},
        "a harami (as Harami) confirmed by the third candle: +1 bullish harami then white closing above the "
        "first open, -1 bearish harami then black closing below the first open, else 0")
        .with_warmup("3");
}

}  // namespace plenko

// ThreeOutside: an engulfing pair (as Engulfing) confirmed by the third
// candle: +1 bullish then white closing above the second close, -1 bearish
// then black closing below the second close, else 0.

#include "indicators/candlestick/cores/body_relations.hpp"
#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ThreeOutside : public CandlePattern<ThreeOutside, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double ThreeOutside::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    const double engulfing = engulfing_signal(first, second);
    if (engulfing > 0.0 && white(third) && third.close > second.close) return 1.0;
    if (engulfing < 0.0 && black(third) && third.close < second.close) return -1.0;
    return 0.0;
}

IndicatorRow three_outside_row() {
    return make_row<ThreeOutside, InputKind::Candle>(
        "ThreeOutside", {},
        "an engulfing pair (as Engulfing) confirmed by the third candle: +1 bullish then white closing above "
        "the second close, -1 bearish then black closing below the second close, else 0")
        .with_warmup("3");
}

}  // namespace plenko

// ThreeLineStrike: +1 three advancing white candles (each opening inside the
// previous body, closing above its close) struck by a black candle opening
// above the third close and closing below the first open; -1 the mirror; else
// 0.

#include "indicators/candlestick/cores/body_relations.hpp"
#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ThreeLineStrike : public CandlePattern<ThreeLineStrike, 4> {
public:
    static double signal(const PatternBars<4>& bars);
};

double ThreeLineStrike::signal(const PatternBars<4>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    const Candle& fourth = bars[3];
    if (white(first) && advances_from(first, second) && advances_from(second, third) && black(fourth) &&
        fourth.open > third.close && fourth.close < first.open) {
        return 1.0;
    }
    if (black(first) && declines_from(first, second) && declines_from(second, third) && white(fourth) &&
        fourth.open < third.close && fourth.close > first.open) {
        return -1.0;
    }
    return 0.0;
}

IndicatorRow three_line_strike_row() {
    return make_row<ThreeLineStrike, InputKind::Candle>(
        "ThreeLineStrike", {},
        "+1 three advancing white candles (each opening inside the previous body, closing above its close) "
        "struck by a black candle opening above the third close and closing below the first open; -1 the "
        "mirror; else 0")
        .with_warmup("4");
}

}  // namespace plenko

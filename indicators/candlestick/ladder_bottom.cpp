// LadderBottom: +1 for three black candles with falling opens and closes, a
// black fourth with an upper shadow, and a white fifth whose body gaps above
// the fourth body and closes above the fourth high; else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class LadderBottom : public CandlePattern<LadderBottom, 5> {
public:
    static double signal(const PatternBars<5>& bars);
};

double LadderBottom::signal(const PatternBars<5>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    const Candle& fourth = bars[3];
    const Candle& fifth = bars[4];
    if (!black(first) || !black(second) || !black(third) || !black(fourth) || !white(fifth)) return 0.0;
    if (!(second.open < first.open && third.open < second.open)) return 0.0;
    if (!(second.close < first.close && third.close < second.close)) return 0.0;
    if (!(upper_shadow(fourth) > 0.0)) return 0.0;
    return body_gap_up(fourth, fifth) && fifth.close > fourth.high ? 1.0 : 0.0;
}

IndicatorRow ladder_bottom_row() {
    return make_row<LadderBottom, InputKind::Candle>(
        "LadderBottom", {},
        "+1 for three black candles with falling opens and closes, a black fourth with an upper shadow, and a "
        "white fifth whose body gaps above the fourth body and closes above the fourth high; else 0")
        .with_warmup("5");
}

}  // namespace plenko

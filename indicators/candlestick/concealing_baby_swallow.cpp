// ConcealingBabySwallow: +1 for two black candles without shadows (each <=
// 0.05 of a non-zero range), a black candle whose body gaps below and whose
// high reaches above the second close, and a black candle whose body covers
// the third range (open >= its high, close <= its low); else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ConcealingBabySwallow : public CandlePattern<ConcealingBabySwallow, 4> {
public:
    static double signal(const PatternBars<4>& bars);
};

double ConcealingBabySwallow::signal(const PatternBars<4>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    const Candle& fourth = bars[3];
    if (!black(first) || !black(second) || !black(third) || !black(fourth)) return 0.0;
    if (!shadows_absent(first) || !shadows_absent(second)) return 0.0;
    if (!body_gap_down(second, third) || !(third.high > second.close)) return 0.0;
    return fourth.open >= third.high && fourth.close <= third.low ? 1.0 : 0.0;
}

IndicatorRow concealing_baby_swallow_row() {
    return make_row<ConcealingBabySwallow, InputKind::Candle>(
        "ConcealingBabySwallow", {},
        "+1 for two black candles without shadows (each <= 0.05 of a non-zero range), a black candle whose body"
        " gaps below and whose high reaches above the second close, and a black candle whose body covers the "
        "third range (open >= its high, close <= its low); else 0")
        .with_warmup("4");
}

}  // namespace plenko

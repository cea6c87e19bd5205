// ThreeSoldiersOrCrows: +1 three white candles, the last two each opening
// inside the previous body (edges included) and closing above the previous
// close; -1 the mirrored three black candles closing below; else 0.

#include "indicators/candlestick/cores/body_relations.hpp"
#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ThreeSoldiersOrCrows : public CandlePattern<ThreeSoldiersOrCrows, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double ThreeSoldiersOrCrows::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (white(first) && advances_from(first, second) && advances_from(second, third)) return 1.0;
    if (black(first) && declines_from(first, second) && declines_from(second, third)) return -1.0;
    return 0.0;
}

IndicatorRow three_soldiers_or_crows_row() {
    return make_row<ThreeSoldiersOrCrows, InputKind::Candle>(
        "ThreeSoldiersOrCrows", {},
        "+1 three white candles, the last two each opening inside the previous body (edges included) and "
        "closing above the previous close; -1 the mirrored three black candles closing below; else 0")
        .with_warmup("3");
}

}  // namespace plenko

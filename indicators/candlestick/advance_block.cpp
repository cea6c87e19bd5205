// AdvanceBlock: -1 for three advancing white candles (each opening inside the
// previous body, edges included, and closing above its close) with strictly
// shrinking bodies and a third upper shadow longer than the first, else 0.

#include "indicators/candlestick/cores/body_relations.hpp"
#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class AdvanceBlock : public CandlePattern<AdvanceBlock, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double AdvanceBlock::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!white(first) || !advances_from(first, second) || !advances_from(second, third)) return 0.0;
    if (!(body(second) < body(first) && body(third) < body(second))) return 0.0;
    return upper_shadow(third) > upper_shadow(first) ? -1.0 : 0.0;
}

IndicatorRow advance_block_row() {
    return make_row<AdvanceBlock, InputKind::Candle>(
        "AdvanceBlock", {},
        "-1 for three advancing white candles (each opening inside the previous body, edges included, and "
        "closing above its close) with strictly shrinking bodies and a third upper shadow longer than the "
        "first, else 0")
        .with_warmup("3");
}

}  // namespace plenko

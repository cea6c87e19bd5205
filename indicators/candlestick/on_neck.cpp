// OnNeck: a black candle with body >= 0.5 of its non-zero range, then a white
// candle opening below its low, closing on the black low within 0.05 of the
// current range: -1, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/candlestick/cores/neck_lines.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class OnNeck : public CandlePattern<OnNeck, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double OnNeck::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    if (!neck_setup(prev, cur)) return 0.0;
    return prices_match(cur.close, prev.low, cur) ? -1.0 : 0.0;
}

IndicatorRow on_neck_row() {
    return make_row<OnNeck, InputKind::Candle>(
        "OnNeck", {},
        "a black candle with body >= 0.5 of its non-zero range, then a white candle opening below its low, "
        "closing on the black low within 0.05 of the current range: -1, else 0")
        .with_warmup("2");
}

}  // namespace plenko

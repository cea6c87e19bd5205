// InNeck: a black candle with body >= 0.5 of its non-zero range, then a white
// candle opening below its low, closing at or above the black close and at
// most 0.1 of the black body above it: -1, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/candlestick/cores/neck_lines.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class InNeck : public CandlePattern<InNeck, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double InNeck::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    if (!neck_setup(prev, cur)) return 0.0;
    return cur.close >= prev.close && cur.close <= prev.close + 0.1 * body(prev) ? -1.0 : 0.0;
}

IndicatorRow in_neck_row() {
    return make_row<InNeck, InputKind::Candle>(
        "InNeck", {},
        "a black candle with body >= 0.5 of its non-zero range, then a white candle opening below its low, "
        "closing at or above the black close and at most 0.1 of the black body above it: -1, else 0")
        .with_warmup("2");
}

}  // namespace plenko

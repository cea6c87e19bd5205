// UpsideGapThreeMethods: +1 for two white candles with a range gap up, then a
// black candle opening inside the second body and closing inside the first
// body (edges included), else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class UpsideGapThreeMethods : public CandlePattern<UpsideGapThreeMethods, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double UpsideGapThreeMethods::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!white(first) || !white(second) || !window_gap_up(first, second) || !black(third)) return 0.0;
    return within_body(third.open, second) && within_body(third.close, first) ? 1.0 : 0.0;
}

IndicatorRow upside_gap_three_methods_row() {
    return make_row<UpsideGapThreeMethods, InputKind::Candle>(
        "UpsideGapThreeMethods", {},
        "+1 for two white candles with a range gap up, then a black candle opening inside the second body and "
        "closing inside the first body (edges included), else 0")
        .with_warmup("3");
}

}  // namespace plenko

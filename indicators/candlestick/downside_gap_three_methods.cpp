// DownsideGapThreeMethods: -1 for two black candles with a range gap down,
// then a white candle opening inside the second body and closing inside the
// first body (edges included), else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class DownsideGapThreeMethods : public CandlePattern<DownsideGapThreeMethods, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double DownsideGapThreeMethods::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!black(first) || !black(second) || !window_gap_down(first, second) || !white(third)) return 0.0;
    return within_body(third.open, second) && within_body(third.close, first) ? -1.0 : 0.0;
}

IndicatorRow downside_gap_three_methods_row() {
    return make_row<DownsideGapThreeMethods, InputKind::Candle>(
        "DownsideGapThreeMethods", {},
        "-1 for two black candles with a range gap down, then a white candle opening inside the second body and"
        " closing inside the first body (edges included), else 0")
        .with_warmup("3");
}

}  // namespace plenko

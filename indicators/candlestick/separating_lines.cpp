// SeparatingLines: opposite colours, opens matching within 0.05 of the current
// range and a current body >= 0.5 range: +1 black then white with open - low
// <= 0.05 range, -1 white then black with high - open <= 0.05 range, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class SeparatingLines : public CandlePattern<SeparatingLines, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double SeparatingLines::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    if (!prices_match(cur.open, prev.open, cur) || !body_at_least(cur, 0.5)) return 0.0;
    const double r = range(cur);
    if (black(prev) && white(cur) && cur.open - cur.low <= 0.05 * r) return 1.0;
    if (white(prev) && black(cur) && cur.high - cur.open <= 0.05 * r) return -1.0;
    return 0.0;
}

IndicatorRow separating_lines_row() {
    return make_row<SeparatingLines, InputKind::Candle>(
        "SeparatingLines", {},
        "opposite colours, opens matching within 0.05 of the current range and a current body >= 0.5 range: +1 "
        "black then white with open - low <= 0.05 range, -1 white then black with high - open <= 0.05 range, "
        "else 0")
        .with_warmup("2");
}

}  // namespace plenko

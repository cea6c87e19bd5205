// Kicking: both bodies >= 0.95 of their non-zero ranges: +1 black then white
// with low above the previous high, -1 white then black with high below the
// previous low, else 0.

#include "indicators/candlestick/cores/body_relations.hpp"
#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Kicking : public CandlePattern<Kicking, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double Kicking::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    if (!near_marubozu(prev) || !near_marubozu(cur)) return 0.0;
    if (black(prev) && white(cur) && cur.low > prev.high) return 1.0;
    if (white(prev) && black(cur) && cur.high < prev.low) return -1.0;
    return 0.0;
}

IndicatorRow kicking_row() {
    return make_row<Kicking, InputKind::Candle>(
        "Kicking", {},
        "both bodies >= 0.95 of their non-zero ranges: +1 black then white with low above the previous high, -1"
        " white then black with high below the previous low, else 0")
        .with_warmup("2");
}

}  // namespace plenko

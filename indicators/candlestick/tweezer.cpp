// Tweezer: +1 black then white with exactly equal lows, -1 white then black
// with exactly equal highs, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Tweezer : public CandlePattern<Tweezer, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double Tweezer::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    // Lows here and highs below are compared with exact ==, with no tolerance, so prices that
    // differ only in the last digit give 0.
    if (black(prev) && white(cur) && cur.low == prev.low) return 1.0;
    // Reached only when the bullish test above fails, so this bearish case can only decide the
    // result when that test does not return +1.
    if (white(prev) && black(cur) && cur.high == prev.high) return -1.0;
    return 0.0;
}

IndicatorRow tweezer_row() {
    return make_row<Tweezer, InputKind::Candle>(
        "Tweezer", {},
        "+1 black then white with exactly equal lows, -1 white then black with exactly equal highs, else 0")
        .with_warmup("2");
}

}  // namespace plenko

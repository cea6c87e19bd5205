// Counterattack: opposite colours, both bodies >= 0.5 of their non-zero ranges
// and equal closes: +1 black then white, -1 white then black, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// With span 2 the base holds one previous candle, so the first value comes on the second candle,
// matching the warm-up of 2 given in the row below.
class Counterattack : public CandlePattern<Counterattack, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double Counterattack::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    // The closes are compared with exact equality, not prices_match. body_at_least needs a
    // positive range, so a flat candle never passes, and each surviving body is non-zero.
    if (!body_at_least(prev, 0.5) || !body_at_least(cur, 0.5) || cur.close != prev.close) return 0.0;
    if (black(prev) && white(cur)) return 1.0;
    if (white(prev) && black(cur)) return -1.0;
    // Reached only when both candles have the same colour.
    return 0.0;
}

IndicatorRow counterattack_row() {
    return make_row<Counterattack, InputKind::Candle>(
        "Counterattack", {},
        "opposite colours, both bodies >= 0.5 of their non-zero ranges and equal closes: +1 black then white, "
        "-1 white then black, else 0")
        .with_warmup("2");
}

}  // namespace plenko

// Marubozu: +1 white, -1 black, when both shadows are exactly 0; else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Marubozu : public CandlePattern<Marubozu, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

double Marubozu::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    // The shadows are compared with exactly 0.0 and no tolerance, so high must equal the body top
    // and low the body bottom; an upper shadow of 0.01 already gives 0.
    if (upper_shadow(c) != 0.0 || lower_shadow(c) != 0.0) return 0.0;
    if (white(c)) return 1.0;
    if (black(c)) return -1.0;
    // Reached with both shadows 0 only when the candle is neither white nor black.
    return 0.0;
}

IndicatorRow marubozu_row() {
    return make_row<Marubozu, InputKind::Candle>(
        "Marubozu", {},
        "+1 white, -1 black, when both shadows are exactly 0; else 0")
        .with_warmup("1");
}

}  // namespace plenko

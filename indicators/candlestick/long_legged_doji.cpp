// LongLeggedDoji: 1 for a doji (body <= 0.1 range, range > 0) with both
// shadows >= 0.3 range, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class LongLeggedDoji : public CandlePattern<LongLeggedDoji, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

// Returns 1, not a signed value, because the shape has no direction; doji rejects zero-range
// candles first, so r is positive in the shadow tests.
double LongLeggedDoji::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    if (!doji(c)) return 0.0;
    const double r = range(c);
    // For example, with high 10 and low 0, a body from 4.9 to 5.1 leaves shadows of 4.9 each
    // against 3 and gives 1, while a body from 8.9 to 9.1 leaves an upper shadow of 0.9 and gives
    // 0.
    return upper_shadow(c) >= 0.3 * r && lower_shadow(c) >= 0.3 * r ? 1.0 : 0.0;
}

IndicatorRow long_legged_doji_row() {
    return make_row<LongLeggedDoji, InputKind::Candle>(
        "LongLeggedDoji", {},
        "1 for a doji (body <= 0.1 range, range > 0) with both shadows >= 0.3 range, else 0")
        .with_warmup("1");
}

}  // namespace plenko

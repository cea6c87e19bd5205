// ClosingMarubozu: body >= 0.7 range (range > 0): +1 white with high - close
// <= 0.05 range, -1 black with close - low <= 0.05 range, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ClosingMarubozu : public CandlePattern<ClosingMarubozu, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

// First requires a body of at least 0.7 of the range, then tests the shadow on the closing side
// against 5 percent of that same range; white is checked before black.
double ClosingMarubozu::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    if (!body_at_least(c, 0.7)) return 0.0;
    const double r = range(c);
    // With range 10, a white close of 9.6 under a high of 10 gives 0.4 <= 0.5, so +1; a shadow of
    // exactly 0.05 of the range still counts, because the test is <=.
    if (white(c) && c.high - c.close <= 0.05 * r) return 1.0;
    if (black(c) && c.close - c.low <= 0.05 * r) return -1.0;
    return 0.0;
}

IndicatorRow closing_marubozu_row() {
    return make_row<ClosingMarubozu, InputKind::Candle>(
        "ClosingMarubozu", {},
        "body >= 0.7 range (range > 0): +1 white with high - close <= 0.05 range, -1 black with close - low <= "
        "0.05 range, else 0")
        .with_warmup("1");
}

}  // namespace plenko

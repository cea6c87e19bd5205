// SpinningTop: body <= 0.3 range (range > 0) with both shadows longer than the
// body: +1 white, -1 black, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class SpinningTop : public CandlePattern<SpinningTop, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

double SpinningTop::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    // Returns early unless the body is small against the range, so only narrow-bodied candles
    // reach the shadow test below.
    if (!body_at_most(c, 0.3)) return 0.0;
    const double b = body(c);
    // Both shadows must be strictly longer than the body, so a tie fails: with body 2, an upper
    // shadow of exactly 2 gives 0.
    if (upper_shadow(c) <= b || lower_shadow(c) <= b) return 0.0;
    if (white(c)) return 1.0;
    if (black(c)) return -1.0;
    // A candle that passes the shape tests but is neither white nor black still gives 0.
    return 0.0;
}

IndicatorRow spinning_top_row() {
    return make_row<SpinningTop, InputKind::Candle>(
        "SpinningTop", {},
        "body <= 0.3 range (range > 0) with both shadows longer than the body: +1 white, -1 black, else 0")
        .with_warmup("1");
}

}  // namespace plenko

// BodySizePct: body / range as a fraction (not a percentage); 0 when the range
// is 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class BodySizePct : public CandlePattern<BodySizePct, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

// Divides the body by the range of the single bar; a zero range returns 0 rather than dividing by
// zero, so a flat bar reads 0.
double BodySizePct::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    const double r = range(c);
    // A body of 2 in a range of 8 gives 0.25, a fraction, not 25.
    return r == 0.0 ? 0.0 : body(c) / r;
}

IndicatorRow body_size_pct_row() {
    return make_row<BodySizePct, InputKind::Candle>(
        "BodySizePct", {},
        "body / range as a fraction (not a percentage); 0 when the range is 0")
        .with_warmup("1");
}

}  // namespace plenko

// UpsideGapTwoCrows: -1 for a white candle, a black candle whose body gaps
// above it, and a larger black body engulfing the second (open >= its open,
// close <= its close) while closing above the first close, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class UpsideGapTwoCrows : public CandlePattern<UpsideGapTwoCrows, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double UpsideGapTwoCrows::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!white(first) || !black(second) || !body_gap_up(first, second) || !black(third)) return 0.0;
    if (!(body(third) > body(second))) return 0.0;
    return third.open >= second.open && third.close <= second.close && third.close > first.close ? -1.0 : 0.0;
}

IndicatorRow upside_gap_two_crows_row() {
    return make_row<UpsideGapTwoCrows, InputKind::Candle>(
        "UpsideGapTwoCrows", {},
        "-1 for a white candle, a black candle whose body gaps above it, and a larger black body engulfing the "
        "second (open >= its open, close <= its close) while closing above the first close, else 0")
        .with_warmup("3");
}

}  // namespace plenko

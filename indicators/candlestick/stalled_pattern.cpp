// StalledPattern: -1 for two white candles with bodies >= 0.5 of their non-
// zero ranges, the second opening inside the first body and closing above it,
// then a white candle with body <= 0.3 of the second body, opening at or above
// the second close - 0.1 second body and closing above the second close; else
// 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class StalledPattern : public CandlePattern<StalledPattern, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double StalledPattern::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!white(first) || !white(second) || !white(third)) return 0.0;
    if (!body_at_least(first, 0.5) || !body_at_least(second, 0.5)) return 0.0;
    if (!within_body(second.open, first) || !(second.close > first.close)) return 0.0;
    const double body2 = body(second);
    if (!(body(third) <= 0.3 * body2)) return 0.0;
    return third.open >= second.close - 0.1 * body2 && third.close > second.close ? -1.0 : 0.0;
}

IndicatorRow stalled_pattern_row() {
    return make_row<StalledPattern, InputKind::Candle>(
        "StalledPattern", {},
        "-1 for two white candles with bodies >= 0.5 of their non-zero ranges, the second opening inside the "
        "first body and closing above it, then a white candle with body <= 0.3 of the second body, opening at "
        "or above the second close - 0.1 second body and closing above the second close; else 0")
        .with_warmup("3");
}

}  // namespace plenko

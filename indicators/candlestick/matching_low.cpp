// MatchingLow: +1 when a black candle with body >= 0.5 of its non-zero range
// is followed by a black candle whose close matches it within 0.05 of the
// current range, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MatchingLow : public CandlePattern<MatchingLow, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double MatchingLow::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    if (!black(prev) || !body_at_least(prev, 0.5) || !black(cur)) return 0.0;
    return prices_match(cur.close, prev.close, cur) ? 1.0 : 0.0;
}

IndicatorRow matching_low_row() {
    return make_row<MatchingLow, InputKind::Candle>(
        "MatchingLow", {},
        "+1 when a black candle with body >= 0.5 of its non-zero range is followed by a black candle whose "
        "close matches it within 0.05 of the current range, else 0")
        .with_warmup("2");
}

}  // namespace plenko

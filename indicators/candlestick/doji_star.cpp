// DojiStar: a previous body >= 0.5 of its non-zero range, then a doji (body <=
// 0.1 range, range > 0): +1 black with its close above the doji body, -1 white
// with its close below the doji body, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class DojiStar : public CandlePattern<DojiStar, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double DojiStar::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    if (!body_at_least(prev, 0.5) || !doji(cur)) return 0.0;
    if (black(prev) && prev.close > body_top(cur)) return 1.0;
    if (white(prev) && prev.close < body_bottom(cur)) return -1.0;
    return 0.0;
}

IndicatorRow doji_star_row() {
    return make_row<DojiStar, InputKind::Candle>(
        "DojiStar", {},
        "a previous body >= 0.5 of its non-zero range, then a doji (body <= 0.1 range, range > 0): +1 black "
        "with its close above the doji body, -1 white with its close below the doji body, else 0")
        .with_warmup("2");
}

}  // namespace plenko

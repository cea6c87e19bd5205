// AbandonedBaby: a doji (body <= 0.1 range, range > 0) isolated by range gaps:
// +1 black, doji with high below the first low, white with low above the doji
// high; -1 the mirror; else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class AbandonedBaby : public CandlePattern<AbandonedBaby, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double AbandonedBaby::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!doji(second)) return 0.0;
    if (black(first) && window_gap_down(first, second) && white(third) && window_gap_up(second, third)) return 1.0;
    if (white(first) && window_gap_up(first, second) && black(third) && window_gap_down(second, third)) return -1.0;
    return 0.0;
}

IndicatorRow abandoned_baby_row() {
    return make_row<AbandonedBaby, InputKind::Candle>(
        "AbandonedBaby", {},
        "a doji (body <= 0.1 range, range > 0) isolated by range gaps: +1 black, doji with high below the first"
        " low, white with low above the doji high; -1 the mirror; else 0")
        .with_warmup("3");
}

}  // namespace plenko

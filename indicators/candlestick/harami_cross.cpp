// HaramiCross: a previous candle with a body that is not a doji, then a doji
// (body <= 0.1 range, range > 0) with open and close inside the previous body
// (edges included): +1 after black, -1 after white, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class HaramiCross : public CandlePattern<HaramiCross, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double HaramiCross::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    const double previous_body = body(prev);
    if (previous_body == 0.0) return 0.0;
    const double previous_range = range(prev);
    if (previous_range > 0.0 && previous_body <= 0.1 * previous_range) return 0.0;
    if (!doji(cur)) return 0.0;
    if (!within_body(cur.open, prev) || !within_body(cur.close, prev)) return 0.0;
    return black(prev) ? 1.0 : -1.0;
}

IndicatorRow harami_cross_row() {
    return make_row<HaramiCross, InputKind::Candle>(
        "HaramiCross", {},
        "a previous candle with a body that is not a doji, then a doji (body <= 0.1 range, range > 0) with open"
        " and close inside the previous body (edges included): +1 after black, -1 after white, else 0")
        .with_warmup("2");
}

}  // namespace plenko

// Tristar: three dojis (body <= 0.1 range, range > 0): +1 when the middle body
// gaps below both neighbours' bodies, -1 when it gaps above both, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Tristar : public CandlePattern<Tristar, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double Tristar::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!doji(first) || !doji(second) || !doji(third)) return 0.0;
    if (body_gap_down(first, second) && body_gap_up(second, third)) return 1.0;
    if (body_gap_up(first, second) && body_gap_down(second, third)) return -1.0;
    return 0.0;
}

IndicatorRow tristar_row() {
    return make_row<Tristar, InputKind::Candle>(
        "Tristar", {},
        "three dojis (body <= 0.1 range, range > 0): +1 when the middle body gaps below both neighbours' "
        "bodies, -1 when it gaps above both, else 0")
        .with_warmup("3");
}

}  // namespace plenko

// Harami: non-zero bodies, the current strictly smaller and inside the
// previous (edges included): +1 black then white, -1 white then black, else 0.

#include "indicators/candlestick/cores/body_relations.hpp"
#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Harami : public CandlePattern<Harami, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double Harami::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    return harami_signal(prev, cur);
}

IndicatorRow harami_row() {
    return make_row<Harami, InputKind::Candle>(
        "Harami", {},
        "non-zero bodies, the current strictly smaller and inside the previous (edges included): +1 black then "
        "white, -1 white then black, else 0")
        .with_warmup("2");
}

}  // namespace plenko

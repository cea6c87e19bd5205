// HangingMan: -1 exactly where Hammer gives 1 (a body, a range, upper shadow
// <= body, lower shadow >= 2 body), else 0.

#include "indicators/candlestick/cores/body_relations.hpp"
#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class HangingMan : public CandlePattern<HangingMan, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

double HangingMan::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    return hammer_shape(c) ? -1.0 : 0.0;
}

IndicatorRow hanging_man_row() {
    return make_row<HangingMan, InputKind::Candle>(
        "HangingMan", {},
        "-1 exactly where Hammer gives 1 (a body, a range, upper shadow <= body, lower shadow >= 2 body), else 0")
        .with_warmup("1");
}

}  // namespace plenko

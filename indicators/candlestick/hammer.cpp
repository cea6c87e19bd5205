// Hammer: 1 when a candle with a range and a body has upper shadow <= body and
// lower shadow >= 2 body, else 0; no trend condition.

#include "indicators/candlestick/cores/body_relations.hpp"
#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Hammer : public CandlePattern<Hammer, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

double Hammer::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    return hammer_shape(c) ? 1.0 : 0.0;
}

IndicatorRow hammer_row() {
    return make_row<Hammer, InputKind::Candle>(
        "Hammer", {},
        "1 when a candle with a range and a body has upper shadow <= body and lower shadow >= 2 body, else 0; "
        "no trend condition")
        .with_warmup("1");
}

}  // namespace plenko

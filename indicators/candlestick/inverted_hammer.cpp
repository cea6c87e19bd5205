// InvertedHammer: +1 when a candle with a range and a body has lower shadow <=
// body and upper shadow >= 2 body, else 0.

#include "indicators/candlestick/cores/body_relations.hpp"
#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class InvertedHammer : public CandlePattern<InvertedHammer, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

double InvertedHammer::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    return inverted_hammer_shape(c) ? 1.0 : 0.0;
}

IndicatorRow inverted_hammer_row() {
    return make_row<InvertedHammer, InputKind::Candle>(
        "InvertedHammer", {},
        "+1 when a candle with a range and a body has lower shadow <= body and upper shadow >= 2 body, else 0")
        .with_warmup("1");
}

}  // namespace plenko

// Engulfing: a non-zero previous body strictly smaller than the current one:
// +1 white over black with close >= previous open and open <= previous close,
// -1 black over white with close <= previous open and open >= previous close,
// else 0.

#include "indicators/candlestick/cores/body_relations.hpp"
#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Engulfing : public CandlePattern<Engulfing, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double Engulfing::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    return engulfing_signal(prev, cur);
}

IndicatorRow engulfing_row() {
    return make_row<Engulfing, InputKind::Candle>(
        "Engulfing", {},
        "a non-zero previous body strictly smaller than the current one: +1 white over black with close >= "
        "previous open and open <= previous close, -1 black over white with close <= previous open and open >= "
        "previous close, else 0")
        .with_warmup("2");
}

}  // namespace plenko

// Doji: 1 when the body is at most 0.1 of a non-zero range, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Doji : public CandlePattern<Doji, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

double Doji::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    return doji(c) ? 1.0 : 0.0;
}

IndicatorRow doji_row() {
    return make_row<Doji, InputKind::Candle>(
        "Doji", {},
        "1 when the body is at most 0.1 of a non-zero range, else 0")
        .with_warmup("1");
}

}  // namespace plenko

// OpeningMarubozu: body >= 0.7 range (range > 0): +1 white with open - low <=
// 0.05 range, -1 black with high - open <= 0.05 range, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class OpeningMarubozu : public CandlePattern<OpeningMarubozu, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

double OpeningMarubozu::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    // The row text says this test also fails on a zero range, so r below is positive.
    if (!body_at_least(c, 0.7)) return 0.0;
    const double r = range(c);
    // For a white candle the open is the body bottom, so open - low is the lower shadow; for
    // example, low 10, high 20, open 10.4, close 18 gives body 7.6 >= 7 and shadow 0.4 <= 0.5, so
    // +1.
    if (white(c) && c.open - c.low <= 0.05 * r) return 1.0;
    // For a black candle the open is the body top, so high - open is the upper shadow; the
    // closing-end shadow is limited only by the 0.7 body test.
    if (black(c) && c.high - c.open <= 0.05 * r) return -1.0;
    return 0.0;
}

IndicatorRow opening_marubozu_row() {
    return make_row<OpeningMarubozu, InputKind::Candle>(
        "OpeningMarubozu", {},
        "body >= 0.7 range (range > 0): +1 white with open - low <= 0.05 range, -1 black with high - open <= "
        "0.05 range, else 0")
        .with_warmup("1");
}

}  // namespace plenko

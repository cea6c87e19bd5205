// LongLine: with B the mean of the last five bodies (current included, summed
// oldest first, / 5): +1 white, -1 black when body >= B + 0.5 B, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/candlestick/cores/five_body_mean.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class LongLine : public CandlePattern<LongLine, 5> {
public:
    static double signal(const PatternBars<5>& bars);
};

double LongLine::signal(const PatternBars<5>& bars) {
    using namespace candle_terms;
    const Candle& fifth = bars[4];
    const double b = body(fifth);
    const double mean = five_body_mean(bars);
    if (!(b >= mean + 0.5 * mean)) return 0.0;
    if (white(fifth)) return 1.0;
    if (black(fifth)) return -1.0;
    return 0.0;
}

IndicatorRow long_line_row() {
    return make_row<LongLine, InputKind::Candle>(
        "LongLine", {},
        "with B the mean of the last five bodies (current included, summed oldest first, / 5): +1 white, -1 "
        "black when body >= B + 0.5 B, else 0")
        .with_warmup("5");
}

}  // namespace plenko

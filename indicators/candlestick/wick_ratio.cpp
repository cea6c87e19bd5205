// WickRatio: (upper shadow - lower shadow) / range; 0 when the range is 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class WickRatio : public CandlePattern<WickRatio, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

double WickRatio::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    const double r = range(c);
    // A flat candle would make this 0/0, so it returns 0 instead. With high 10, low 0, open 6 and
    // close 8, the upper shadow is 2 and the lower 6, giving (2 − 6)/10 = −0.4.
    return r == 0.0 ? 0.0 : (upper_shadow(c) - lower_shadow(c)) / r;
}

IndicatorRow wick_ratio_row() {
    return make_row<WickRatio, InputKind::Candle>(
        "WickRatio", {},
        "(upper shadow - lower shadow) / range; 0 when the range is 0")
        .with_warmup("1");
}

}  // namespace plenko

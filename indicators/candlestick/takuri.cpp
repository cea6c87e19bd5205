// Takuri: +1 for a doji (body <= 0.1 range, range > 0) with upper shadow <=
// 0.05 range and lower shadow >= 0.7 range, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Takuri : public CandlePattern<Takuri, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

double Takuri::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    if (!doji(c)) return 0.0;
    const double r = range(c);
    return upper_shadow(c) <= 0.05 * r && lower_shadow(c) >= 0.7 * r ? 1.0 : 0.0;
}

IndicatorRow takuri_row() {
    return make_row<Takuri, InputKind::Candle>(
        "Takuri", {},
        "+1 for a doji (body <= 0.1 range, range > 0) with upper shadow <= 0.05 range and lower shadow >= 0.7 "
        "range, else 0")
        .with_warmup("1");
}

}  // namespace plenko

// GravestoneDoji: -1 for a doji (body <= 0.1 range, range > 0) with lower
// shadow <= 0.1 range and upper shadow >= 0.5 range, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// A single-candle member, so it gives a value from the first candle.
class GravestoneDoji : public CandlePattern<GravestoneDoji, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

double GravestoneDoji::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    // doji already requires a positive range, so the shadow thresholds below are measured against
    // r > 0.
    if (!doji(c)) return 0.0;
    const double r = range(c);
    // Example: high 10, low 0, open 0.4, close 0.3 gives body 0.1, lower shadow 0.3 <= 1 and upper
    // shadow 9.6 >= 5, so −1. The result is only ever −1 or 0.
    return lower_shadow(c) <= 0.1 * r && upper_shadow(c) >= 0.5 * r ? -1.0 : 0.0;
}

IndicatorRow gravestone_doji_row() {
    return make_row<GravestoneDoji, InputKind::Candle>(
        "GravestoneDoji", {},
        "-1 for a doji (body <= 0.1 range, range > 0) with lower shadow <= 0.1 range and upper shadow >= 0.5 "
        "range, else 0")
        .with_warmup("1");
}

}  // namespace plenko

// RickshawMan: 1 for a doji (body <= 0.1 range, range > 0) with both shadows
// >= 0.3 range and its body midpoint at 0.4 to 0.6 of the range above the low,
// else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class RickshawMan : public CandlePattern<RickshawMan, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

double RickshawMan::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    if (!doji(c)) return 0.0;
    const double r = range(c);
    if (upper_shadow(c) < 0.3 * r || lower_shadow(c) < 0.3 * r) return 0.0;
    const double p = (body_mid(c) - c.low) / r;
    return p >= 0.4 && p <= 0.6 ? 1.0 : 0.0;
}

IndicatorRow rickshaw_man_row() {
    return make_row<RickshawMan, InputKind::Candle>(
        "RickshawMan", {},
        "1 for a doji (body <= 0.1 range, range > 0) with both shadows >= 0.3 range and its body midpoint at "
        "0.4 to 0.6 of the range above the low, else 0")
        .with_warmup("1");
}

}  // namespace plenko

// HighWave: 1 when both shadows are >= 0.4 of a non-zero range, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class HighWave : public CandlePattern<HighWave, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

double HighWave::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    const double r = range(c);
    // The negated test also returns 0 when the range is NaN, as well as for a flat or inverted
    // candle.
    if (!(r > 0.0)) return 0.0;
    // Example: high 10, low 0, open 4.5, close 5.5 gives upper and lower shadows of 4.5, each >=
    // 4, so 1. Both tests are inclusive at 0.4 of the range.
    return upper_shadow(c) >= 0.4 * r && lower_shadow(c) >= 0.4 * r ? 1.0 : 0.0;
}

IndicatorRow high_wave_row() {
    return make_row<HighWave, InputKind::Candle>(
        "HighWave", {},
        "1 when both shadows are >= 0.4 of a non-zero range, else 0")
        .with_warmup("1");
}

}  // namespace plenko

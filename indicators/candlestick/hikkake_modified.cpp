// HikkakeModified: a candle inside the first, a third inside the second (edges
// included), then a false breakout: +1 when the second closed within 0.2 of
// its non-zero range above its low and the fourth has a lower high and lower
// low than the third; -1 mirrored near the high with a higher high and higher
// low; else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class HikkakeModified : public CandlePattern<HikkakeModified, 4> {
public:
    static double signal(const PatternBars<4>& bars);
};

double HikkakeModified::signal(const PatternBars<4>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    const Candle& fourth = bars[3];
    if (!(second.high <= first.high && second.low >= first.low)) return 0.0;
    if (!(third.high <= second.high && third.low >= second.low)) return 0.0;
    const double r = range(second);
    if (!(r > 0.0)) return 0.0;
    if (second.close - second.low <= 0.2 * r && fourth.high < third.high && fourth.low < third.low) return 1.0;
    if (second.high - second.close <= 0.2 * r && fourth.high > third.high && fourth.low > third.low) return -1.0;
    return 0.0;
}

IndicatorRow hikkake_modified_row() {
    return make_row<HikkakeModified, InputKind::Candle>(
        "HikkakeModified", {},
        "a candle inside the first, a third inside the second (edges included), then a false breakout: +1 when "
        "the second closed within 0.2 of its non-zero range above its low and the fourth has a lower high and "
        "lower low than the third; -1 mirrored near the high with a higher high and higher low; else 0")
        .with_warmup("4");
}

}  // namespace plenko

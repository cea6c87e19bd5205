// ThreeStarsInSouth: +1 for three black candles: the first with a lower
// shadow; the second opening inside the first body with a higher low and a
// smaller body; the third inside the second range with a smaller body; else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ThreeStarsInSouth : public CandlePattern<ThreeStarsInSouth, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double ThreeStarsInSouth::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!black(first) || !black(second) || !black(third)) return 0.0;
    if (!(lower_shadow(first) > 0.0)) return 0.0;
    if (!within_body(second.open, first) || !(second.low > first.low) || !(body(second) < body(first))) return 0.0;
    if (!(third.high <= second.high && third.low >= second.low)) return 0.0;
    return body(third) < body(second) ? 1.0 : 0.0;
}

IndicatorRow three_stars_in_south_row() {
    return make_row<ThreeStarsInSouth, InputKind::Candle>(
        "ThreeStarsInSouth", {},
        "+1 for three black candles: the first with a lower shadow; the second opening inside the first body "
        "with a higher low and a smaller body; the third inside the second range with a smaller body; else 0")
        .with_warmup("3");
}

}  // namespace plenko

// MorningDojiStar: +1 for a black candle with body >= 0.5 of its non-zero
// range, a doji (body <= 0.1 range, range > 0) whose body gaps below it, and a
// white candle closing above the first body midpoint; else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MorningDojiStar : public CandlePattern<MorningDojiStar, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double MorningDojiStar::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!black(first) || !body_at_least(first, 0.5)) return 0.0;
    if (!doji(second) || !body_gap_down(first, second)) return 0.0;
    return white(third) && third.close > body_mid(first) ? 1.0 : 0.0;
}

IndicatorRow morning_doji_star_row() {
    return make_row<MorningDojiStar, InputKind::Candle>(
        "MorningDojiStar", {},
        "+1 for a black candle with body >= 0.5 of its non-zero range, a doji (body <= 0.1 range, range > 0) "
        "whose body gaps below it, and a white candle closing above the first body midpoint; else 0")
        .with_warmup("3");
}

}  // namespace plenko

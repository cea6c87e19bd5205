// MorningEveningStar: outer bodies non-zero and 2 star body <= each: +1 black,
// star body below the first close, white closing above first close + 0.3 first
// body; -1 white, star body above the first close, black closing below first
// close - 0.3 first body; else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MorningEveningStar : public CandlePattern<MorningEveningStar, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double MorningEveningStar::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    const double body1 = body(first);
    const double body3 = body(third);
    if (body1 == 0.0 || body3 == 0.0) return 0.0;
    const double star = body(second);
    if (!(2.0 * star <= body1 && 2.0 * star <= body3)) return 0.0;
    if (black(first) && white(third) && third.close > first.close + 0.3 * body1 && first.close > body_top(second)) {
        return 1.0;
    }
    if (white(first) && black(third) && first.close < body_bottom(second) && third.close < first.close - 0.3 * body1) {
        return -1.0;
    }
    return 0.0;
}

IndicatorRow morning_evening_star_row() {
    return make_row<MorningEveningStar, InputKind::Candle>(
        "MorningEveningStar", {},
        "outer bodies non-zero and 2 star body <= each: +1 black, star body below the first close, white "
        "closing above first close + 0.3 first body; -1 white, star body above the first close, black closing "
        "below first close - 0.3 first body; else 0")
        .with_warmup("3");
}

}  // namespace plenko

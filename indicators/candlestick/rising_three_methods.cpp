// RisingThreeMethods: +1 for a white candle with body >= 0.5 of its non-zero
// range, three bodies inside its range with falling closes, and a white fifth
// with body >= 0.5 range opening above the fourth close and closing above the
// first close; else 0.

#include <initializer_list>

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class RisingThreeMethods : public CandlePattern<RisingThreeMethods, 5> {
public:
    static double signal(const PatternBars<5>& bars);
};

double RisingThreeMethods::signal(const PatternBars<5>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    const Candle& fourth = bars[3];
    const Candle& fifth = bars[4];
    if (!white(first) || !body_at_least(first, 0.5)) return 0.0;
    for (const Candle* held : {&second, &third, &fourth}) {
        if (!within_range(body_bottom(*held), first) || !within_range(body_top(*held), first)) return 0.0;
    }
    if (!(third.close < second.close && fourth.close < third.close)) return 0.0;
    if (!white(fifth) || !body_at_least(fifth, 0.5)) return 0.0;
    return fifth.open > fourth.close && fifth.close > first.close ? 1.0 : 0.0;
}

IndicatorRow rising_three_methods_row() {
    return make_row<RisingThreeMethods, InputKind::Candle>(
        "RisingThreeMethods", {},
        "+1 for a white candle with body >= 0.5 of its non-zero range, three bodies inside its range with "
        "falling closes, and a white fifth with body >= 0.5 range opening above the fourth close and closing "
        "above the first close; else 0")
        .with_warmup("5");
}

}  // namespace plenko

// MatHold: +1 for a white candle with body >= 0.5 of its non-zero range, a
// black body gapping above it, a third and fourth body above the first body
// midpoint and not above the second open, and a white fifth opening above the
// fourth close and closing above the highest high of candles two to four; else
// 0.

#include <algorithm>
#include <initializer_list>

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MatHold : public CandlePattern<MatHold, 5> {
public:
    static double signal(const PatternBars<5>& bars);
};

double MatHold::signal(const PatternBars<5>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    const Candle& fourth = bars[3];
    const Candle& fifth = bars[4];
    if (!white(first) || !body_at_least(first, 0.5)) return 0.0;
    if (!black(second) || !body_gap_up(first, second)) return 0.0;
    const double mid = body_mid(first);
    for (const Candle* held : {&third, &fourth}) {
        if (!(body_bottom(*held) > mid && body_top(*held) <= second.open)) return 0.0;
    }
    if (!white(fifth) || !(fifth.open > fourth.close)) return 0.0;
    const double top = std::max(std::max(second.high, third.high), fourth.high);
    return fifth.close > top ? 1.0 : 0.0;
}

IndicatorRow mat_hold_row() {
    return make_row<MatHold, InputKind::Candle>(
        "MatHold", {},
        "+1 for a white candle with body >= 0.5 of its non-zero range, a black body gapping above it, a third "
        "and fourth body above the first body midpoint and not above the second open, and a white fifth opening"
        " above the fourth close and closing above the highest high of candles two to four; else 0")
        .with_warmup("5");
}

}  // namespace plenko

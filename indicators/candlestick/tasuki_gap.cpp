// TasukiGap: +1 two white candles with a range gap up, then black opening
// inside the second body and closing inside the gap (first high to second low,
// edges included); -1 the mirror after two black candles with a gap down; else
// 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TasukiGap : public CandlePattern<TasukiGap, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double TasukiGap::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!within_body(third.open, second)) return 0.0;
    if (white(first) && white(second) && window_gap_up(first, second) && black(third) &&
        within(third.close, first.high, second.low)) {
        return 1.0;
    }
    if (black(first) && black(second) && window_gap_down(first, second) && white(third) &&
        within(third.close, second.high, first.low)) {
        return -1.0;
    }
    return 0.0;
}

IndicatorRow tasuki_gap_row() {
    return make_row<TasukiGap, InputKind::Candle>(
        "TasukiGap", {},
        "+1 two white candles with a range gap up, then black opening inside the second body and closing inside"
        " the gap (first high to second low, edges included); -1 the mirror after two black candles with a gap "
        "down; else 0")
        .with_warmup("3");
}

}  // namespace plenko

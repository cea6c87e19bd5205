// Breakaway: +1 black, black gapping down (bodies), a third and a black fourth
// each with a lower high and lower low, then white closing inside the body gap
// (edges included); -1 the mirror; else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Breakaway : public CandlePattern<Breakaway, 5> {
public:
    static double signal(const PatternBars<5>& bars);
};

double Breakaway::signal(const PatternBars<5>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    const Candle& fourth = bars[3];
    const Candle& fifth = bars[4];
    if (black(first) && black(second) && body_gap_down(first, second) && third.high < second.high &&
        third.low < second.low && black(fourth) && fourth.high < third.high && fourth.low < third.low && white(fifth) &&
        within(fifth.close, second.open, first.close)) {
        return 1.0;
    }
    if (white(first) && white(second) && body_gap_up(first, second) && third.high > second.high &&
        third.low > second.low && white(fourth) && fourth.high > third.high && fourth.low > third.low && black(fifth) &&
        within(fifth.close, first.close, second.open)) {
        return -1.0;
    }
    return 0.0;
}

IndicatorRow breakaway_row() {
    return make_row<Breakaway, InputKind::Candle>(
        "Breakaway", {},
        "+1 black, black gapping down (bodies), a third and a black fourth each with a lower high and lower "
        "low, then white closing inside the body gap (edges included); -1 the mirror; else 0")
        .with_warmup("5");
}

}  // namespace plenko

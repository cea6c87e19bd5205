// GapSideBySideWhite: two white candles side by side beyond a range gap, opens
// matching within 0.1 of the third range: +1 after a white candle with both
// gapping up, -1 after a black candle with both gapping down, else 0.

#include <cmath>

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class GapSideBySideWhite : public CandlePattern<GapSideBySideWhite, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double GapSideBySideWhite::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!white(second) || !white(third)) return 0.0;
    if (!(std::fabs(third.open - second.open) <= 0.1 * range(third))) return 0.0;
    if (white(first) && window_gap_up(first, second) && window_gap_up(first, third)) return 1.0;
    if (black(first) && window_gap_down(first, second) && window_gap_down(first, third)) return -1.0;
    return 0.0;
}

IndicatorRow gap_side_by_side_white_row() {
    return make_row<GapSideBySideWhite, InputKind::Candle>(
        "GapSideBySideWhite", {},
        "two white candles side by side beyond a range gap, opens matching within 0.1 of the third range: +1 "
        "after a white candle with both gapping up, -1 after a black candle with both gapping down, else 0")
        .with_warmup("3");
}

}  // namespace plenko

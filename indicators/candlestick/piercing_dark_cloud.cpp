// PiercingDarkCloud: +1 black then white opening below the previous low and
// closing above the previous body midpoint but below its open; -1 white then
// black opening above the previous high and closing inside the previous body
// below its midpoint (previous open < close < midpoint); else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class PiercingDarkCloud : public CandlePattern<PiercingDarkCloud, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double PiercingDarkCloud::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    const double mid = body_mid(prev);
    if (black(prev) && white(cur) && cur.open < prev.low && mid < cur.close && cur.close < prev.open) return 1.0;
    if (white(prev) && black(cur) && cur.open > prev.high && prev.open < cur.close && cur.close < mid) return -1.0;
    return 0.0;
}

IndicatorRow piercing_dark_cloud_row() {
    return make_row<PiercingDarkCloud, InputKind::Candle>(
        "PiercingDarkCloud", {},
        "+1 black then white opening below the previous low and closing above the previous body midpoint but "
        "below its open; -1 white then black opening above the previous high and closing inside the previous "
        "body below its midpoint (previous open < close < midpoint); else 0")
        .with_warmup("2");
}

}  // namespace plenko

// HomingPigeon: +1 when two black candles have the current body inside the
// previous one (open <= previous open, close >= previous close) and strictly
// smaller, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class HomingPigeon : public CandlePattern<HomingPigeon, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double HomingPigeon::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    const bool both_black = prev.open > prev.close && cur.open > cur.close;
    const bool inside = cur.open <= prev.open && cur.close >= prev.close;
    return both_black && inside && prev.open - prev.close > cur.open - cur.close ? 1.0 : 0.0;
}

IndicatorRow homing_pigeon_row() {
    return make_row<HomingPigeon, InputKind::Candle>(
        "HomingPigeon", {},
        "+1 when two black candles have the current body inside the previous one (open <= previous open, close "
        ">= previous close) and strictly smaller, else 0")
        .with_warmup("2");
}

}  // namespace plenko

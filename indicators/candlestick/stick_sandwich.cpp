// StickSandwich: +1 for a black candle, a white candle with its low above the
// first close, and a black candle whose close matches the first close within
// 0.1 of its range, else 0.

#include <cmath>

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class StickSandwich : public CandlePattern<StickSandwich, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double StickSandwich::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!black(first) || !white(second) || !(second.low > first.close) || !black(third)) return 0.0;
    return std::fabs(third.close - first.close) <= 0.1 * range(third) ? 1.0 : 0.0;
}

IndicatorRow stick_sandwich_row() {
    return make_row<StickSandwich, InputKind::Candle>(
        "StickSandwich", {},
        "+1 for a black candle, a white candle with its low above the first close, and a black candle whose "
        "close matches the first close within 0.1 of its range, else 0")
        .with_warmup("3");
}

}  // namespace plenko

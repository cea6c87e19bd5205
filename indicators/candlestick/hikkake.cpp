// Hikkake: an inside candle (high <= first high, low >= first low) then a
// false breakout: +1 lower high and lower low than the inside candle, -1
// higher high and higher low, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Hikkake : public CandlePattern<Hikkake, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

double Hikkake::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!(second.high <= first.high && second.low >= first.low)) return 0.0;
    if (third.high < second.high && third.low < second.low) return 1.0;
    if (third.high > second.high && third.low > second.low) return -1.0;
    return 0.0;
}

IndicatorRow hikkake_row() {
    return make_row<Hikkake, InputKind::Candle>(
        "Hikkake", {},
        "an inside candle (high <= first high, low >= first low) then a false breakout: +1 lower high and lower"
        " low than the inside candle, -1 higher high and higher low, else 0")
        .with_warmup("3");
}

}  // namespace plenko

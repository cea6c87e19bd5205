// CloseVsOpen: (close - open) / open; 0 when the open is 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class CloseVsOpen : public CandlePattern<CloseVsOpen, 1> {
public:
    static double signal(const PatternBars<1>& bars);
};

// Gives the move from open to close of the one bar, relative to the open; an open of exactly 0
// returns 0 instead of an infinite or NaN quotient.
double CloseVsOpen::signal(const PatternBars<1>& bars) {
    using namespace candle_terms;
    const Candle& c = bars[0];
    // Open 50 and close 51 give 0.02; a negative open flips the sign, so open −10 and close −9
    // give −0.1.
    return c.open == 0.0 ? 0.0 : (c.close - c.open) / c.open;
}

IndicatorRow close_vs_open_row() {
    return make_row<CloseVsOpen, InputKind::Candle>(
        "CloseVsOpen", {},
        "(close - open) / open; 0 when the open is 0")
        .with_warmup("1");
}

}  // namespace plenko

// IdenticalThreeCrows: -1 for three black candles, the second and third each
// opening exactly at the previous close, else 0.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Indexes run oldest first, so bars[2] is the current candle and the pattern fires on the third
// candle of the run.
class IdenticalThreeCrows : public CandlePattern<IdenticalThreeCrows, 3> {
public:
    static double signal(const PatternBars<3>& bars);
};

// Returns -1 only when all three candles are black and both later opens sit on the prior close;
// for example, closes 10, 9, 8 with opens 10 and 9 for the second and third give -1, while a
// second open of 10.01 gives 0.
double IdenticalThreeCrows::signal(const PatternBars<3>& bars) {
    using namespace candle_terms;
    const Candle& first = bars[0];
    const Candle& second = bars[1];
    const Candle& third = bars[2];
    if (!black(first) || !black(second) || !black(third)) return 0.0;
    // The opens are compared with exact ==, with no prices_match tolerance, so any gap at all
    // fails.
    return second.open == first.close && third.open == second.close ? -1.0 : 0.0;
}

IndicatorRow identical_three_crows_row() {
    return make_row<IdenticalThreeCrows, InputKind::Candle>(
        "IdenticalThreeCrows", {},
        "-1 for three black candles, the second and third each opening exactly at the previous close, else 0")
        .with_warmup("3");
}

}  // namespace plenko

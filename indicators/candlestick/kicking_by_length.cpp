// KickingByLength: a kicking pair (bodies >= 0.95 of non-zero ranges, black
// then white gapping up or white then black gapping down, on ranges) signed by
// the colour of the strictly longer body; equal bodies give 0.

#include "indicators/candlestick/cores/body_relations.hpp"
#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class KickingByLength : public CandlePattern<KickingByLength, 2> {
public:
    static double signal(const PatternBars<2>& bars);
};

double KickingByLength::signal(const PatternBars<2>& bars) {
    using namespace candle_terms;
    const Candle& prev = bars[0];
    const Candle& cur = bars[1];
    if (!near_marubozu(prev) || !near_marubozu(cur)) return 0.0;
    const bool kick_up = black(prev) && white(cur) && window_gap_up(prev, cur);
    const bool kick_down = white(prev) && black(cur) && window_gap_down(prev, cur);
    if (!kick_up && !kick_down) return 0.0;
    const double previous_body = body(prev);
    const double current_body = body(cur);
    if (current_body == previous_body) return 0.0;
    const Candle& longer = current_body > previous_body ? cur : prev;
    return white(longer) ? 1.0 : -1.0;
}

IndicatorRow kicking_by_length_row() {
    return make_row<KickingByLength, InputKind::Candle>(
        "KickingByLength", {},
        "a kicking pair (bodies >= 0.95 of non-zero ranges, black then white gapping up or white then black "
        "gapping down, on ranges) signed by the colour of the strictly longer body; equal bodies give 0")
        .with_warmup("2");
}

}  // namespace plenko

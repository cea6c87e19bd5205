// TdDifferential: +1 after two lower closes when selling pressure
// max(high, previous close) − close shrank and buying pressure
// close − min(low, previous close) grew from the previous candle; −1 after
// two higher closes when selling pressure grew and buying pressure shrank;
// else 0.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/demark/cores/bar_pattern.hpp"

namespace plenko {

namespace {

struct TdDifferentialRule {
    static constexpr std::size_t kBars = 3;

    static double signal(const Candle& now, const Candle& p1, [[maybe_unused]] const Candle& p2) {
        const double buying = now.close - (now.low < p1.close ? now.low : p1.close);
        const double selling = (now.high > p1.close ? now.high : p1.close) - now.close;
        const double buying_before = p1.close - (p1.low < p2.close ? p1.low : p2.close);
        const double selling_before = (p1.high > p2.close ? p1.high : p2.close) - p1.close;
        if (p2.close > p1.close && p1.close > now.close && selling_before > selling && buying > buying_before) {
            return 1.0;
        }
        if (p2.close < p1.close && p1.close < now.close && selling > selling_before && buying < buying_before) {
            return -1.0;
        }
        return 0.0;
    }
};

}  // namespace

IndicatorRow td_differential_row() {
    return make_row<BarPattern<TdDifferentialRule>, InputKind::Candle>(
        "TdDifferential", {}, "+1 after two lower closes with shrinking selling and growing buying pressure, -1 the reverse")
        .with_warmup("3");
}

}  // namespace plenko

// TdClop: +1 when the candle opens below the previous open and close and closes above both;
// −1 when it closes below both and opens above both; else 0.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/demark/cores/bar_pattern.hpp"

namespace plenko {

namespace {

struct TdClopRule {
    static constexpr std::size_t kBars = 2;

    static double signal(const Candle& now, const Candle& p1, [[maybe_unused]] const Candle& p2) {
        if (now.open < p1.open && now.open < p1.close && now.close > p1.open && now.close > p1.close) return 1.0;
        if (now.close < p1.open && now.close < p1.close && now.open > p1.open && now.open > p1.close) return -1.0;
        return 0.0;
    }
};

}  // namespace

IndicatorRow td_clop_row() {
    return make_row<BarPattern<TdClopRule>, InputKind::Candle>(
        "TdClop", {}, "+1 opening below and closing above the previous open and close, -1 the reverse, else 0")
        .with_warmup("2");
}

}  // namespace plenko

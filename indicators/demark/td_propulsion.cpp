// TdPropulsion: +1 when the candle opens at or above the previous close and closes
// above the previous high; otherwise −1 when it opens at or below the
// previous close and closes below the previous low; else 0.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/demark/cores/bar_pattern.hpp"

namespace plenko {

namespace {

struct TdPropulsionRule {
    static constexpr std::size_t kBars = 2;

    static double signal(const Candle& now, const Candle& p1, [[maybe_unused]] const Candle& p2) {
        if (now.open >= p1.close && now.close > p1.high) return 1.0;
        if (now.open <= p1.close && now.close < p1.low) return -1.0;
        return 0.0;
    }
};

}  // namespace

IndicatorRow td_propulsion_row() {
    return make_row<BarPattern<TdPropulsionRule>, InputKind::Candle>(
        "TdPropulsion", {}, "+1 opening at or above the previous close and closing above its high, -1 the reverse")
        .with_warmup("2");
}

}  // namespace plenko

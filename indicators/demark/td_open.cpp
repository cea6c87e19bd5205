// TdOpen: +1 when the candle opens below the previous low and trades above
// it; otherwise −1 when it opens above the previous high and trades below
// it; else 0.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/demark/cores/bar_pattern.hpp"

namespace plenko {

namespace {

struct TdOpenRule {
    static constexpr std::size_t kBars = 2;

    static double signal(const Candle& now, const Candle& p1, [[maybe_unused]] const Candle& p2) {
        if (now.open < p1.low && now.high > p1.low) return 1.0;
        if (now.open > p1.high && now.low < p1.high) return -1.0;
        return 0.0;
    }
};

}  // namespace

IndicatorRow td_open_row() {
    return make_row<BarPattern<TdOpenRule>, InputKind::Candle>(
        "TdOpen", {}, "+1 opening below the previous low and trading above it, -1 opening above the previous high and trading below it")
        .with_warmup("2");
}

}  // namespace plenko

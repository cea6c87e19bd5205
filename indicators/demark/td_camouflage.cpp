// TdCamouflage: +1 when the close is below the previous close but above the open
// and the low undercuts the previous low; −1 when the close is above the
// previous close but below the open and the high exceeds the previous high;
// else 0.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/demark/cores/bar_pattern.hpp"

namespace plenko {

namespace {

struct TdCamouflageRule {
    static constexpr std::size_t kBars = 2;

    static double signal(const Candle& now, const Candle& p1, [[maybe_unused]] const Candle& p2) {
        if (now.close < p1.close && now.close > now.open && now.low < p1.low) return 1.0;
        if (now.close > p1.close && now.close < now.open && now.high > p1.high) return -1.0;
        return 0.0;
    }
};

}  // namespace

IndicatorRow td_camouflage_row() {
    return make_row<BarPattern<TdCamouflageRule>, InputKind::Candle>(
        "TdCamouflage", {}, "+1 lower close above the open with a lower low, -1 higher close below the open with a higher high")
        .with_warmup("2");
}

}  // namespace plenko

// TdTrap: after an inside candle (its high below and its low above those of
// the candle before it), +1 when the close breaks above the inside candle's
// high, −1 when it breaks below its low; else 0.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/demark/cores/bar_pattern.hpp"

namespace plenko {

namespace {

struct TdTrapRule {
    static constexpr std::size_t kBars = 3;

    static double signal(const Candle& now, const Candle& p1, [[maybe_unused]] const Candle& p2) {
        const bool inside = p1.high < p2.high && p1.low > p2.low;
        if (inside && now.close > p1.high) return 1.0;
        if (inside && now.close < p1.low) return -1.0;
        return 0.0;
    }
};

}  // namespace

IndicatorRow td_trap_row() {
    return make_row<BarPattern<TdTrapRule>, InputKind::Candle>(
        "TdTrap", {}, "after an inside candle, +1 closing above its high, -1 closing below its low")
        .with_warmup("3");
}

}  // namespace plenko

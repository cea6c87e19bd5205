// TdClopwin: +1 when the open and close both lie within the previous candle's body
// [min(open, close), max(open, close)] and close ≥ open; −1 when both lie
// within it and close < open; else 0.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/demark/cores/bar_pattern.hpp"

namespace plenko {

namespace {

struct TdClopwinRule {
    static constexpr std::size_t kBars = 2;

    static double signal(const Candle& now, const Candle& p1, [[maybe_unused]] const Candle& p2) {
        const double lo = p1.open < p1.close ? p1.open : p1.close;
        const double hi = p1.open < p1.close ? p1.close : p1.open;
        const bool inside = now.open >= lo && now.open <= hi && now.close >= lo && now.close <= hi;
        if (!inside) return 0.0;
        return now.close >= now.open ? 1.0 : -1.0;
    }
};

}  // namespace

IndicatorRow td_clopwin_row() {
    return make_row<BarPattern<TdClopwinRule>, InputKind::Candle>(
        "TdClopwin", {}, "open and close inside the previous body: +1 when close >= open, -1 when below, else 0")
        .with_warmup("2");
}

}  // namespace plenko

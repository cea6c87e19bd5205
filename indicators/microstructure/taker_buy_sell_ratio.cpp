// TakerBuySellRatio: taker buy over taker sell volume; 0 when the sell volume is 0.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

class TakerBuySellRatio {
public:
    static TakerBuySellRatio create() { return {}; }

    std::optional<double> update(const DerivativesTick& d) {
        // A non-finite buy or sell volume yields no value for this tick, so no ratio is built from
        // it.
        if (!microstructure::all_finite(d.taker_buy_volume, d.taker_sell_volume)) return std::nullopt;
        // A zero sell volume reads 0 even when buy volume is positive: buy 5 and sell 0 give 0,
        // not infinity.
        if (d.taker_sell_volume == 0.0) return 0.0;
        return d.taker_buy_volume / d.taker_sell_volume;
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow taker_buy_sell_ratio_row() {
    return make_row<TakerBuySellRatio, InputKind::Derivatives>("TakerBuySellRatio", {},
                                                               "taker buy/sell volume; 0 when the sell volume is 0")
        .with_warmup("1");
}

}  // namespace plenko

// OiToVolumeRatio: open interest over the taker volume, open_interest/(buy + sell); 0 when the volume is not above 0.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

// Holds no state: it divides each tick's open interest by that tick's combined taker buy and sell
// volume.
class OiToVolumeRatio {
public:
    static OiToVolumeRatio create() { return {}; }

    std::optional<double> update(const DerivativesTick& d) {
        // A non-finite value in any of the three inputs gives no value.
        if (!microstructure::all_finite(d.open_interest, d.taker_buy_volume, d.taker_sell_volume)) return std::nullopt;
        const double volume = d.taker_buy_volume + d.taker_sell_volume;
        // The test !(volume > 0) sends both zero and negative volume to 0. For example, open
        // interest 500 with buys 60 and sells 40 gives 500/100 = 5.
        if (!(volume > 0.0)) return 0.0;
        return d.open_interest / volume;
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow oi_to_volume_ratio_row() {
    return make_row<OiToVolumeRatio, InputKind::Derivatives>(
               "OiToVolumeRatio", {}, "open interest/(taker buy + sell volume); 0 without volume")
        .with_warmup("1");
}

}  // namespace plenko

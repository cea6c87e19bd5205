// AnchoredVwap: Σ(tp · volume) / Σvolume from its anchor, which for an
// evaluator built by name is its first candle; nothing while no volume has
// been traded since the anchor.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/money_flow.hpp"

namespace plenko {

class AnchoredVwap {
public:
    static Expected<AnchoredVwap, IndicatorError> create() { return AnchoredVwap{}; }

    std::optional<double> update(const Candle& c) {
        sums_.add(c);
        return sums_.value();
    }
    std::size_t warmup_period() const { return 1; }

private:
    VolumeWeightedPrice sums_;
};

IndicatorRow anchored_vwap_row() {
    return make_row<AnchoredVwap, InputKind::Candle>(
        "AnchoredVwap", {},
        "sum(typical price * volume)/sum(volume) from the anchor (the first candle); nothing while no volume")
        .with_warmup("1")
        .reads_volume();
}

}  // namespace plenko

// Vwap: Σ(tp · volume) / Σvolume from the first candle, tp the typical
// price; nothing while no volume has been traded.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/money_flow.hpp"

namespace plenko {

class Vwap {
public:
    static Expected<Vwap, IndicatorError> create() { return Vwap{}; }

    std::optional<double> update(const Candle& c) {
        sums_.add(c);
        return sums_.value();
    }
    std::size_t warmup_period() const { return 1; }

private:
    VolumeWeightedPrice sums_;
};

IndicatorRow vwap_row() {
    return make_row<Vwap, InputKind::Candle>(
        "Vwap", {}, "sum(typical price * volume)/sum(volume) from the first candle; nothing while no volume")
        .with_warmup("1")
        .reads_volume();
}

}  // namespace plenko

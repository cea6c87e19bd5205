// MarketFacilitationIndex: (high − low) / volume of each candle; a candle
// without volume yields nothing.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Stateless: each candle's value depends on that candle alone, so the warmup is 1.
class MarketFacilitationIndex {
public:
    static Expected<MarketFacilitationIndex, IndicatorError> create() { return MarketFacilitationIndex{}; }

    std::optional<double> update(const Candle& c) {
        // Without volume the division is skipped and nothing is yielded. For example, high 12, low
        // 10 and volume 4 give 2 / 4 = 0.5.
        if (c.volume == 0.0) return std::nullopt;
        return (c.high - c.low) / c.volume;
    }
    std::size_t warmup_period() const { return 1; }
};

IndicatorRow market_facilitation_index_row() {
    return make_row<MarketFacilitationIndex, InputKind::Candle>(
        "MarketFacilitationIndex", {}, "(high - low)/volume per candle; nothing without volume")
        .with_warmup("1")
        .reads_volume();
}

}  // namespace plenko

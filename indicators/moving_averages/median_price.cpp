// MedianPrice: midpoint of the high and the low of each candle (overflow-safe).

#include <cstddef>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MedianPrice {
public:
    static Expected<MedianPrice, IndicatorError> create();

    // Keeps no state between calls and reads only the high and low, so every candle yields a
    // value; safe_midpoint halves them without forming high + low.
    std::optional<double> update(const Candle& c) { return safe_midpoint(c.high, c.low); }
    std::size_t warmup_period() const { return 1; }
};

// Takes no parameters, so creation always succeeds.
Expected<MedianPrice, IndicatorError> MedianPrice::create() { return MedianPrice{}; }

IndicatorRow median_price_row() {
    return make_row<MedianPrice, InputKind::Candle>(
        "MedianPrice", {},
        "midpoint of high and low")
        .with_warmup("1");
}

}  // namespace plenko

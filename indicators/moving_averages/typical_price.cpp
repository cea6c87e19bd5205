// TypicalPrice: mean of the high, low and close of each candle.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Stateless: each candle maps straight to one output, so no window is kept and warmup_period
// reports 1.
class TypicalPrice {
public:
    static Expected<TypicalPrice, IndicatorError> create();

    // Example: high 12, low 8, close 10 gives (12 + 8 + 10)/3 = 10; a value is returned on every
    // candle, never empty.
    std::optional<double> update(const Candle& c) { return (c.high + c.low + c.close) / 3.0; }
    std::size_t warmup_period() const { return 1; }
};

Expected<TypicalPrice, IndicatorError> TypicalPrice::create() { return TypicalPrice{}; }

IndicatorRow typical_price_row() {
    return make_row<TypicalPrice, InputKind::Candle>(
        "TypicalPrice", {},
        "(high + low + close)/3")
        .with_warmup("1");
}

}  // namespace plenko

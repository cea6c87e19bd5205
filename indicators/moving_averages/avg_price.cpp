// AvgPrice: mean of the open, high, low and close of each candle.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Stateless: each candle maps straight to one value, with nothing carried between calls.
class AvgPrice {
public:
    static Expected<AvgPrice, IndicatorError> create();

    // Example: open 10, high 12, low 8, close 11 give 41·0.25 = 10.25.
    std::optional<double> update(const Candle& c) { return (c.open + c.high + c.low + c.close) * 0.25; }
    // A value is produced from the very first candle.
    std::size_t warmup_period() const { return 1; }
};

// There are no parameters, so creation has no failure case.
Expected<AvgPrice, IndicatorError> AvgPrice::create() { return AvgPrice{}; }

IndicatorRow avg_price_row() {
    return make_row<AvgPrice, InputKind::Candle>(
        "AvgPrice", {},
        "(open + high + low + close)·0.25")
        .with_warmup("1");
}

}  // namespace plenko

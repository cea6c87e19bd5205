// WeightedClose: the close counted twice with the high and the low, over four.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Stateless like the typical price: one candle in, one value out, so warmup_period is 1 and every
// update returns a value.
class WeightedClose {
public:
    static Expected<WeightedClose, IndicatorError> create();

    // Multiplying by 0.25 divides by four; example: close 10, high 12, low 6 gives (20 + 12 +
    // 6)·0.25 = 9.5.
    std::optional<double> update(const Candle& c) { return (2.0 * c.close + c.high + c.low) * 0.25; }
    std::size_t warmup_period() const { return 1; }
};

Expected<WeightedClose, IndicatorError> WeightedClose::create() { return WeightedClose{}; }

IndicatorRow weighted_close_row() {
    return make_row<WeightedClose, InputKind::Candle>(
        "WeightedClose", {},
        "(2·close + high + low)·0.25")
        .with_warmup("1");
}

}  // namespace plenko

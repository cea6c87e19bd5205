// BalanceOfPower: (close − open)/(high − low) of each candle; 0 when high = low.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Gives every candle's close-minus-open as a fraction of its high-to-low range, with no history
// kept, so each candle yields a value at once.
class BalanceOfPower {
public:
    static Expected<BalanceOfPower, IndicatorError> create() { return BalanceOfPower(); }

    std::optional<double> update(const Candle& c) {
        // A candle with no range would divide by zero, so it reads 0 instead.
        if (c.high == c.low) return 0.0;
        return (c.close - c.open) / (c.high - c.low);
    }
    std::size_t warmup_period() const { return 1; }

private:
    BalanceOfPower() = default;
};

IndicatorRow balance_of_power_row() {
    return make_row<BalanceOfPower, InputKind::Candle>(
        "BalanceOfPower", {}, "(close − open)/(high − low); 0 when high = low")
        .with_warmup("1");
}

}  // namespace plenko

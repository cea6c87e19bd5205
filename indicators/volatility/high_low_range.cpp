// HighLowRange: (high − low) / close of each candle, 0 when the close is 0.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Stateless: every candle produces a value from itself alone, with no window.
class HighLowRange {
public:
    static Expected<HighLowRange, IndicatorError> create();

    std::optional<double> update(const Candle& c) {
        // A zero close yields 0 rather than a division. Example: high 105, low 95, close 100 gives
        // 10/100 = 0.1.
        if (c.close == 0.0) return 0.0;
        return (c.high - c.low) / c.close;
    }
    // One candle is enough, because nothing carries over between candles.
    std::size_t warmup_period() const { return 1; }

private:
    HighLowRange() = default;
};

Expected<HighLowRange, IndicatorError> HighLowRange::create() { return HighLowRange(); }

IndicatorRow high_low_range_row() {
    return make_row<HighLowRange, InputKind::Candle>(
        "HighLowRange", {},
        "(high - low)/close; 0 when the close is 0")
        .with_warmup("1");
}

}  // namespace plenko

// IntradayIntensity: volume · (2·close − high − low) / (high − low) of each
// candle, 0 for a candle without range; not cumulative.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class IntradayIntensity {
public:
    static Expected<IntradayIntensity, IndicatorError> create() { return IntradayIntensity{}; }

    std::optional<double> update(const Candle& c) {
        const double range = c.high - c.low;
        if (range == 0.0) return 0.0;
        return c.volume * (2.0 * c.close - c.high - c.low) / range;
    }
    std::size_t warmup_period() const { return 1; }
};

IndicatorRow intraday_intensity_row() {
    return make_row<IntradayIntensity, InputKind::Candle>(
        "IntradayIntensity", {}, "volume * (2*close - high - low)/(high - low) per candle, 0 without range")
        .with_warmup("1")
        .reads_volume();
}

}  // namespace plenko

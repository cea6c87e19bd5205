// TtmTrend: +1 when the close is above the simple average of the last n
// high–low midpoints, else −1.

#include <cstddef>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Compares each close with a simple average of the recent high–low midpoints; that average is the
// only state kept between candles.
class TtmTrend {
public:
    static Expected<TtmTrend, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        // The midpoint goes into the average before the check, so every candle counts toward
        // filling the window, including those that yield nothing.
        const auto average = midpoints_.update(safe_midpoint(c.high, c.low));
        if (!average) return std::nullopt;
        // A close exactly on the average gives −1, as only a strict rise counts. Example, n = 2:
        // midpoints 10 and 12 average 11, so a close of 11 yields −1 and 11.5 yields +1.
        return c.close > *average ? 1.0 : -1.0;
    }
    // The first value comes on the n-th candle, once the average has a full window.
    std::size_t warmup_period() const { return midpoints_.length(); }

private:
    explicit TtmTrend(std::size_t n) : midpoints_(n) {}
    SimpleAverage midpoints_;
};

Expected<TtmTrend, IndicatorError> TtmTrend::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return TtmTrend(period);
}

IndicatorRow ttm_trend_row() {
    return make_row<TtmTrend, InputKind::Candle, ParamKind::Usize>(
        "TtmTrend", {6},
        "+1 when the close is above the simple average of the last n high–low midpoints, else −1")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

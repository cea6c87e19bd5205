// TrueRange: high − low on the first candle, then the largest of high − low
// and the distances of high and low from the previous close.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TrueRange {
public:
    static Expected<TrueRange, IndicatorError> create();

    std::optional<double> update(const Candle& c) { return core_.update(c); }
    // Every true range after the first candle reads the close before it,
    // which within a run is the previous bar's: no state is carried from
    // bar to bar, so the loop vectorizes.
    void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out) {
        if (count == 0) return;
        const double* const high = bars.high;
        const double* const low = bars.low;
        const double* const close = bars.close;
        double* const value = out.value;
        value[0] = *update(Candle{0, 0.0, high[0], low[0], close[0], 0.0});
        for (std::size_t i = 1; i < count; ++i) value[i] = true_range(high[i], low[i], close[i - 1]);
        for (std::size_t i = 0; i < count; ++i) out.has[i] = 1;
        core_.resume(close[count - 1]);
    }
    std::size_t warmup_period() const { return 1; }

private:
    TrueRange() = default;
    TrueRangeCore core_;
};

Expected<TrueRange, IndicatorError> TrueRange::create() { return TrueRange(); }

IndicatorRow true_range_row() {
    return make_row<TrueRange, InputKind::Candle>(
        "TrueRange", {},
        "max(high - low, |high - previous close|, |low - previous close|); high - low on the first candle")
        .with_warmup("1");
}

}  // namespace plenko

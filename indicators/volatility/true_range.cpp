// TrueRange: high − low on the first candle, then the largest of high − low
// and the distances of high and low from the previous close.

#include <cstddef>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TrueRange {
public:
    static Expected<TrueRange, IndicatorError> create();

    std::optional<double> update(const Candle& c) { return core_.update(c); }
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

// TdRangeProjection: the next candle's projected range from the current one:
// high = X/2 − low, low = X/2 − high, with X = close + (2·low + high) after
// a falling candle, close + (2·high + low) after a rising one and
// high + low + 2·close when open = close; yields the projected high.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/demark/cores/projection.hpp"

namespace plenko {

class TdRangeProjection {
public:
    static constexpr std::array<std::string_view, 2> field_names{"high", "low"};

    static Expected<TdRangeProjection, IndicatorError> create() { return TdRangeProjection{}; }

    std::optional<double> update(const Candle& c) {
        const double half = demark_projection_sum(c) / 2.0;
        out_ = {half - c.low, half - c.high};
        return out_[0];
    }
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow td_range_projection_row() {
    return make_row<TdRangeProjection, InputKind::Candle>(
        "TdRangeProjection", {}, "DeMark projected high X/2 - low and low X/2 - high of the next candle")
        .with_warmup("1");
}

}  // namespace plenko

// DemarkPivots: pp = X/4, r1 = X/2 − low, s1 = X/2 − high, with
// X = close + (2·low + high) after a falling candle, close + (2·high + low)
// after a rising one and high + low + 2·close when open = close; yields pp.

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

class DemarkPivots {
public:
    static constexpr std::array<std::string_view, 3> field_names{"pp", "r1", "s1"};

    static Expected<DemarkPivots, IndicatorError> create() { return DemarkPivots{}; }

    std::optional<double> update(const Candle& c) {
        const double x = demark_projection_sum(c);
        const double half = x / 2.0;
        out_ = {x / 4.0, half - c.low, half - c.high};
        return out_[0];
    }
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow demark_pivots_row() {
    return make_row<DemarkPivots, InputKind::Candle>(
        "DemarkPivots", {}, "DeMark pivot X/4 with r1 = X/2 - low and s1 = X/2 - high")
        .with_warmup("1");
}

}  // namespace plenko

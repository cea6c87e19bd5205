// WoodiePivots: pivot levels weighting the close twice: pp = (H + L + 2·C)/4,
// r1 = 2·pp − L, r2 = pp + (H − L), s1 = 2·pp − H, s2 = pp − (H − L).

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

namespace plenko {

class WoodiePivots {
public:
    static constexpr std::array<std::string_view, 5> field_names{"pp", "r1", "r2", "s1", "s2"};

    static Expected<WoodiePivots, IndicatorError> create() { return WoodiePivots(); }

    std::optional<double> update(const Candle& c) {
        const double h = c.high;
        const double l = c.low;
        const double pp = (h + l + 2.0 * c.close) / 4.0;
        out_ = {pp, 2.0 * pp - l, pp + (h - l), 2.0 * pp - h, pp - (h - l)};
        return pp;
    }
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    WoodiePivots() = default;

    std::array<double, 5> out_{NAN, NAN, NAN, NAN, NAN};
};

IndicatorRow woodie_pivots_row() {
    return make_row<WoodiePivots, InputKind::Candle>(
        "WoodiePivots", {}, "Woodie's pivot pp = (H + L + 2·C)/4 of the candle with two resistances and supports")
        .with_warmup("1");
}

}  // namespace plenko

// CentralPivotRange: pivot = (H + L + C)/3, b = midpoint of H and L,
// t = 2·pivot − b; tc is the larger of t and b, bc the smaller.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class CentralPivotRange {
public:
    static constexpr std::array<std::string_view, 3> field_names{"pivot", "tc", "bc"};

    static Expected<CentralPivotRange, IndicatorError> create() { return CentralPivotRange(); }

    std::optional<double> update(const Candle& c) {
        const double pivot = (c.high + c.low + c.close) / 3.0;
        // b is the midpoint of the candle's high and low.
        const double b = safe_midpoint(c.high, c.low);
        // t is b mirrored about the pivot, so the pivot always lies midway between t and b.
        const double t = 2.0 * pivot - b;
        // Sorting puts the larger value in tc: H = 110, L = 100, C = 108 give pivot 106, b 105, t
        // 107, so tc = 107 and bc = 105; with C = 102 the order flips, giving tc = 105 and bc =
        // 103.
        out_ = {pivot, max_keeping_numbers(t, b), min_keeping_numbers(t, b)};
        return pivot;
    }
    // Like the other single-candle levels, one candle is enough and nothing carries over between
    // updates.
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    CentralPivotRange() = default;

    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow central_pivot_range_row() {
    return make_row<CentralPivotRange, InputKind::Candle>(
        "CentralPivotRange", {},
        "pivot (H + L + C)/3 with the central range between the H-L midpoint and 2·pivot minus it")
        .with_warmup("1");
}

}  // namespace plenko

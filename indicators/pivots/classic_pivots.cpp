// ClassicPivots: floor-trader levels of one candle: pp = (H + L + C)/3,
// r1 = 2·pp − L, r2 = pp + (H − L), r3 = H + 2·(pp − L), s1 = 2·pp − H,
// s2 = pp − (H − L), s3 = L − 2·(H − pp).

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

class ClassicPivots {
public:
    static constexpr std::array<std::string_view, 7> field_names{"pp", "r1", "r2", "r3", "s1", "s2", "s3"};

    static Expected<ClassicPivots, IndicatorError> create() { return ClassicPivots(); }

    std::optional<double> update(const Candle& c) {
        const double h = c.high;
        const double l = c.low;
        const double pp = (h + l + c.close) / 3.0;
        out_ = {pp,
                2.0 * pp - l,
                pp + (h - l),
                h + 2.0 * (pp - l),
                2.0 * pp - h,
                pp - (h - l),
                l - 2.0 * (h - pp)};
        return pp;
    }
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    ClassicPivots() = default;

    std::array<double, 7> out_{NAN, NAN, NAN, NAN, NAN, NAN, NAN};
};

IndicatorRow classic_pivots_row() {
    return make_row<ClassicPivots, InputKind::Candle>(
        "ClassicPivots", {},
        "floor-trader pivot pp = (H + L + C)/3 of the candle with three resistances and supports")
        .with_warmup("1");
}

}  // namespace plenko

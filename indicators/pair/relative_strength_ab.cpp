// RelativeStrengthAB: the ratio close/reference with its simple average over m bars and its
// Wilder RSI over r changes; the value is the ratio.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/relative_strength.hpp"
#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class RelativeStrengthAB {
public:
    static constexpr std::array<std::string_view, 3> field_names{"ratio", "ratio_ma", "ratio_rsi"};

    static Expected<RelativeStrengthAB, IndicatorError> create(std::size_t ma_period, std::size_t rsi_period) {
        // Both periods go through the same check_period. A failure returns that check's error.
        if (auto ok = check_period(ma_period); !ok) return unexpected(ok.error());
        if (auto ok = check_period(rsi_period); !ok) return unexpected(ok.error());
        return RelativeStrengthAB(ma_period, rsi_period);
    }

    std::optional<double> update(double close, double reference) {
        // A zero reference leaves both the average and the RSI untouched, so that bar is skipped
        // entirely.
        if (reference == 0.0) return std::nullopt;
        const double ratio = close / reference;
        // A ratio that overflows (a reference near 0) is skipped like a missing one.
        if (!std::isfinite(ratio)) return std::nullopt;
        // Both blocks are fed on every accepted ratio, even while the other is still warming up.
        // This keeps them on the same bars.
        const auto average = average_.update(ratio);
        const auto rsi = strength_.update(ratio);
        // Until both are ready, no value is returned and out_ keeps its earlier contents.
        if (!average || !rsi) return std::nullopt;
        out_ = {ratio, *average, *rsi};
        return ratio;
    }

    // An RSI over r changes needs r + 1 ratios. With m = 20 and r = 14, the warmup is max(15, 20)
    // = 20.
    std::size_t warmup_period() const { return std::max(sat_add(strength_.length(), 1), average_.length()); }
    std::span<const double> field_values() const { return out_; }

private:
    RelativeStrengthAB(std::size_t m, std::size_t r) : average_(m), strength_(r) {}
    SimpleAverage average_;
    RelativeStrength strength_;
    // The fields read NaN until the first bar on which both blocks are ready.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow relative_strength_ab_row() {
    // Neither window parameter sets a lower bound here. Limits come only from check_period in
    // create.
    return make_row<RelativeStrengthAB, InputKind::Pair, ParamKind::Usize, ParamKind::Usize>(
               "RelativeStrengthAB", {20, 14},
               "ratio close/reference with its m-bar simple average and its r-change Wilder RSI")
        .with_params({window_param("MA period", "m"), window_param("RSI period", "r")})
        .with_warmup("max(r + 1, m)");
}

}  // namespace plenko

// LiquidationFeatures: the tick's long and short liquidations, their difference, total and
// imbalance (l − s)/(l + s) (0 when the total is 0); the value is the long liquidations.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

class LiquidationFeatures {
public:
    static constexpr std::array<std::string_view, 5> field_names{"long", "short", "net", "total", "imbalance"};

    static LiquidationFeatures create() { return {}; }

    std::optional<double> update(const DerivativesTick& d) {
        const double l = d.long_liquidations;
        const double s = d.short_liquidations;
        if (!microstructure::all_finite(l, s)) return std::nullopt;
        const double total = l + s;
        out_ = {l, s, l - s, total, total == 0.0 ? 0.0 : (l - s) / total};
        return l;
    }

    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    std::array<double, 5> out_{NAN, NAN, NAN, NAN, NAN};
};

IndicatorRow liquidation_features_row() {
    return make_row<LiquidationFeatures, InputKind::Derivatives>(
               "LiquidationFeatures", {}, "long and short liquidations, net, total and (long − short)/total")
        .with_warmup("1");
}

}  // namespace plenko

// EstimatedLeverageRatio: close/reference (open interest over reserves, say) when the reference
// is above 0, else 0.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"

namespace plenko {

class EstimatedLeverageRatio {
public:
    static EstimatedLeverageRatio create() { return {}; }

    std::optional<double> update(double close, double reference) {
        if (!(reference > 0.0)) return 0.0;
        return close / reference;
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow estimated_leverage_ratio_row() {
    return make_row<EstimatedLeverageRatio, InputKind::Pair>("EstimatedLeverageRatio", {},
                                                             "close/reference when the reference is above 0, else 0")
        .with_warmup("1");
}

}  // namespace plenko

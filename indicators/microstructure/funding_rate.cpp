// FundingRate: the tick's funding rate.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

// Passes each tick's funding rate through unchanged, holding no state.
class FundingRate {
public:
    static FundingRate create() { return {}; }

    std::optional<double> update(const DerivativesTick& d) {
        // A NaN or infinite rate yields no output instead of being passed on.
        if (!microstructure::all_finite(d.funding_rate)) return std::nullopt;
        return d.funding_rate;
    }

    // Every finite tick produces a value, so warm-up is a single tick.
    std::size_t warmup_period() const { return 1; }
};

IndicatorRow funding_rate_row() {
    return make_row<FundingRate, InputKind::Derivatives>("FundingRate", {}, "the tick's funding rate").with_warmup("1");
}

}  // namespace plenko

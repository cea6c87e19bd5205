// FundingBasis: basis of the perpetual's mark price over the index, (mark − index)/index, unguarded.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

class FundingBasis {
public:
    static FundingBasis create() { return {}; }

    std::optional<double> update(const DerivativesTick& d) {
        if (!microstructure::all_finite(d.mark_price, d.index_price)) return std::nullopt;
        return microstructure::relative_difference(d.mark_price, d.index_price);
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow funding_basis_row() {
    return make_row<FundingBasis, InputKind::Derivatives>("FundingBasis", {}, "(mark − index)/index").with_warmup("1");
}

}  // namespace plenko

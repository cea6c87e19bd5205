// TermStructureBasis: basis of the dated future over the index, (future − index)/index, unguarded.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

class TermStructureBasis {
public:
    static TermStructureBasis create() { return {}; }

    std::optional<double> update(const DerivativesTick& d) {
        // Either price non-finite yields no value. Only finiteness is tested, and index_price is
        // never compared with 0 here.
        if (!microstructure::all_finite(d.future_price, d.index_price)) return std::nullopt;
        return microstructure::relative_difference(d.future_price, d.index_price);
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow term_structure_basis_row() {
    return make_row<TermStructureBasis, InputKind::Derivatives>("TermStructureBasis", {}, "(future − index)/index")
        .with_warmup("1");
}

}  // namespace plenko

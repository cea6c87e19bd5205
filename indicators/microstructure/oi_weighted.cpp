// OIWeighted: open-interest-weighted mark price since construction, Σ oi·mark/Σ oi; the tick's
// mark price while the summed open interest is 0.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

class OIWeighted {
public:
    static OIWeighted create() { return {}; }

    std::optional<double> update(const DerivativesTick& d) {
        // A non-finite tick would leave the lifetime sums NaN for ever.
        if (!microstructure::all_finite(d.open_interest, d.mark_price)) return std::nullopt;
        weighted_ = weighted_ + d.open_interest * d.mark_price;
        interest_ = interest_ + d.open_interest;
        if (interest_ == 0.0) return d.mark_price;
        return weighted_ / interest_;
    }

    std::size_t warmup_period() const { return 1; }

private:
    double weighted_ = 0.0;
    double interest_ = 0.0;
};

IndicatorRow oi_weighted_row() {
    return make_row<OIWeighted, InputKind::Derivatives>("OIWeighted", {},
                                                        "Σ open interest·mark/Σ open interest since the first tick")
        .with_warmup("1");
}

}  // namespace plenko

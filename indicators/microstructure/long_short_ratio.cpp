// LongShortRatio: long over short participation, long_side/short_side; 0 when short_side is 0.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

// Holds no state: each tick's ratio depends only on that tick.
class LongShortRatio {
public:
    static LongShortRatio create() { return {}; }

    std::optional<double> update(const DerivativesTick& d) {
        // If either side is non-finite, the tick returns no value instead of a ratio.
        if (!microstructure::all_finite(d.long_side, d.short_side)) return std::nullopt;
        // A zero short side, either +0 or −0, returns 0 rather than an infinite ratio.
        if (d.short_side == 0.0) return 0.0;
        // For example, long_side 3 and short_side 2 give 1.5. A negative short side is not
        // filtered and passes through the division.
        return d.long_side / d.short_side;
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow long_short_ratio_row() {
    return make_row<LongShortRatio, InputKind::Derivatives>("LongShortRatio", {},
                                                            "long_side/short_side; 0 when short_side is 0")
        .with_warmup("1");
}

}  // namespace plenko

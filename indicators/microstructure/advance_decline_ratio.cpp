// AdvanceDeclineRatio: advancers over decliners, the decliners read as 1 when there are none.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko {

// Returns, for each cross-section alone, the count of rising entries divided by the count of
// falling ones; it keeps no state.
class AdvanceDeclineRatio {
public:
    static AdvanceDeclineRatio create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        // With no decliners the divisor becomes 1, so 4 advancers and 0 decliners give 4, and an
        // empty cross-section gives 0.
        return microstructure::over_or_one(c.advancers, c.decliners);
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow advance_decline_ratio_row() {
    return make_row<AdvanceDeclineRatio, InputKind::CrossSection>("AdvanceDeclineRatio", {},
                                                                  "advancers/decliners, decliners read as 1 when 0")
        .with_warmup("1");
}

}  // namespace plenko

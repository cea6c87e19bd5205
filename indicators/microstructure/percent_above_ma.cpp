// PercentAboveMa: 100 × entries above their moving average/entries; 0 for an empty list.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko {

// Holds no state: it turns each cross-section's breadth counts into the percent of entries above
// their moving average.
class PercentAboveMa {
public:
    static PercentAboveMa create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        // An empty cross-section gives 0 rather than dividing by zero entries.
        if (c.empty()) return 0.0;
        // For example, 7 of 20 entries above the average give 35.
        return 100.0 * c.above_ma / c.entries;
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow percent_above_ma_row() {
    return make_row<PercentAboveMa, InputKind::CrossSection>("PercentAboveMa", {},
                                                             "percent of entries above their moving average")
        .with_warmup("1");
}

}  // namespace plenko

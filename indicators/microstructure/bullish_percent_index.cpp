// BullishPercentIndex: 100 × entries on a bullish signal/entries; 0 for an empty list.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko {

// Gives the percentage of a cross-section's entries flagged bullish, computed anew from each
// cross-section with no state between calls.
class BullishPercentIndex {
public:
    static BullishPercentIndex create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        // Without this guard an empty list would divide 0 by 0.
        if (c.empty()) return 0.0;
        // For example, 3 bullish out of 12 entries gives 100 × 3/12 = 25.
        return 100.0 * c.bullish / c.entries;
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow bullish_percent_index_row() {
    return make_row<BullishPercentIndex, InputKind::CrossSection>("BullishPercentIndex", {},
                                                                  "percent of entries on a bullish signal")
        .with_warmup("1");
}

}  // namespace plenko

// TickIndex: advancers minus decliners.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko {

class TickIndex {
public:
    static TickIndex create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        // Counts, not volumes: 7 advancers and 4 decliners give 3.
        return c.advancers - c.decliners;
    }

    // Each snapshot stands alone, so the first one already yields a value.
    std::size_t warmup_period() const { return 1; }
};

IndicatorRow tick_index_row() {
    return make_row<TickIndex, InputKind::CrossSection>("TickIndex", {}, "advancers − decliners").with_warmup("1");
}

}  // namespace plenko

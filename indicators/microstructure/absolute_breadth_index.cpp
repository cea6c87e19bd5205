// AbsoluteBreadthIndex: |advancers − decliners|.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko {

// Reports, for each cross-section alone, the absolute gap between entries that rose and entries
// that fell; no state carries between calls.
class AbsoluteBreadthIndex {
public:
    static AbsoluteBreadthIndex create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        // The counts are doubles, so A − D cannot wrap: 3 advancers and 7 decliners give |−4| = 4.
        return std::fabs(c.advancers - c.decliners);
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow absolute_breadth_index_row() {
    return make_row<AbsoluteBreadthIndex, InputKind::CrossSection>("AbsoluteBreadthIndex", {},
                                                                   "|advancers − decliners|")
        .with_warmup("1");
}

}  // namespace plenko

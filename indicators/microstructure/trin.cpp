// Trin: Arms index (A/D′)/(max(AV, 1)/max(DV, 1)), D′ = 1 when there are no decliners; 0 for an empty list.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko {

class Trin {
public:
    static Trin create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        // An empty list returns 0 before any division.
        if (c.empty()) return 0.0;
        // Flooring each volume at 1 avoids dividing by a zero volume. For example, 10 advancers, 5
        // decliners, up volume 400 and down volume 100 give (10/5)/(400/100) = 0.5.
        const double volumes = max_keeping_numbers(c.up_volume, 1.0) / max_keeping_numbers(c.down_volume, 1.0);
        return microstructure::over_or_one(c.advancers, c.decliners) / volumes;
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow trin_row() {
    return make_row<Trin, InputKind::CrossSection>("Trin", {},
                                                   "Arms index (A/D)/(max(AV, 1)/max(DV, 1)); 0 for an empty list")
        .with_warmup("1");
}

}  // namespace plenko

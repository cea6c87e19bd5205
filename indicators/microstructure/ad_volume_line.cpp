// AdVolumeLine: running total of advancers' volume minus decliners' volume since the first cross-section.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"
#include "indicators/microstructure/cores/volume_line.hpp"

namespace plenko {

// Keeps a never-reset running total of rising entries' volume minus falling entries' volume. Each
// update counts the cross-section, then adds its up-minus-down volume to the total held in line_.
class AdVolumeLine {
public:
    static AdVolumeLine create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        // An empty cross-section adds 0 and returns the total as it stands.
        return line_.update(c);
    }

    std::size_t warmup_period() const { return 1; }

private:
    microstructure::VolumeLine line_;
};

IndicatorRow ad_volume_line_row() {
    return make_row<AdVolumeLine, InputKind::CrossSection>("AdVolumeLine", {},
                                                           "running total of up volume − down volume")
        .with_warmup("1");
}

}  // namespace plenko

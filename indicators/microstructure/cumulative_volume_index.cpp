// CumulativeVolumeIndex: running total of advancers' volume minus decliners' volume since the first cross-section.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"
#include "indicators/microstructure/cores/volume_line.hpp"

namespace plenko {

// Keeps a never-reset running total of rising entries' volume minus falling entries' volume. After
// counting each cross-section it hands the accumulation to line_, the same VolumeLine the
// advance/decline volume line uses.
class CumulativeVolumeIndex {
public:
    static CumulativeVolumeIndex create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        // For example, up volume 500 and down volume 800 move the total down by 300.
        return line_.update(c);
    }

    std::size_t warmup_period() const { return 1; }

private:
    microstructure::VolumeLine line_;
};

IndicatorRow cumulative_volume_index_row() {
    return make_row<CumulativeVolumeIndex, InputKind::CrossSection>("CumulativeVolumeIndex", {},
                                                                    "running total of up volume − down volume")
        .with_warmup("1");
}

}  // namespace plenko

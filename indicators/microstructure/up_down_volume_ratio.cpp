// UpDownVolumeRatio: advancers' volume over decliners' volume, a down volume below 1 read as 1; −0.0 for an empty list
// (the empty sum).

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko {

class UpDownVolumeRatio {
public:
    static UpDownVolumeRatio create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        return c.up_volume / max_keeping_numbers(c.down_volume, 1.0);
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow up_down_volume_ratio_row() {
    return make_row<UpDownVolumeRatio, InputKind::CrossSection>("UpDownVolumeRatio", {},
                                                                "up volume/max(down volume, 1)")
        .with_warmup("1");
}

}  // namespace plenko

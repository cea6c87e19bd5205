// McClellanOscillator: fast (α = 0.1) minus slow (α = 0.05) exponential average of (A − D)/(A + D) × 1000, both started
// at the first net.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"
#include "indicators/microstructure/cores/mcclellan_averages.hpp"

namespace plenko {

class McClellanOscillator {
public:
    static McClellanOscillator create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        return averages_.update(c);
    }

    std::size_t warmup_period() const { return 1; }

private:
    microstructure::McClellanAverages averages_;
};

IndicatorRow mcclellan_oscillator_row() {
    return make_row<McClellanOscillator, InputKind::CrossSection>(
               "McClellanOscillator", {}, "fast (α 0.1) minus slow (α 0.05) average of the net advance ratio × 1000")
        .with_warmup("1");
}

}  // namespace plenko

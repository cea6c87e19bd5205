// McClellanSummationIndex: running total of the McClellan oscillator since the first cross-section.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"
#include "indicators/microstructure/cores/mcclellan_averages.hpp"

namespace plenko {

// Passes each cross-section's breadth counts to its own McClellanAverages and adds every result to
// a running total that is never reset.
class McClellanSummationIndex {
public:
    static McClellanSummationIndex create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        // total_ starts at 0, so the first value equals the first oscillator output. For example,
        // outputs 5 then −2 give totals 5 then 3.
        total_ = total_ + averages_.update(c);
        return total_;
    }

    std::size_t warmup_period() const { return 1; }

private:
    // Holds the exponential averages. They advance once per update, in call order, so skipping or
    // repeating a cross-section changes every later total.
    microstructure::McClellanAverages averages_;
    double total_ = 0.0;
};

IndicatorRow mcclellan_summation_index_row() {
    return make_row<McClellanSummationIndex, InputKind::CrossSection>("McClellanSummationIndex", {},
                                                                      "running total of the McClellan oscillator")
        .with_warmup("1");
}

}  // namespace plenko

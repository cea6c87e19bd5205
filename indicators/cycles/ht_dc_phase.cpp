// HtDcPhase: the Hilbert engine's DC phase in degrees, from bar 50.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/hilbert_cycle.hpp"

namespace plenko {

// Built the same way as HilbertDominantCycle, except that its engine is constructed with the flag
// true.
class HtDcPhase {
public:
    static HtDcPhase create() { return HtDcPhase(); }

    std::optional<double> update(double close) {
        // The update comes before the bar check, so the 50th close is the first to produce a
        // phase.
        engine_.update(close);
        if (engine_.bars() < 50) return std::nullopt;
        return engine_.dc_phase();
    }
    // Matches the 50-bar threshold in update().
    std::size_t warmup_period() const { return 50; }

private:
    HilbertCycle engine_{true};
};

IndicatorRow ht_dc_phase_row() {
    return make_row<HtDcPhase, InputKind::Close>("HtDcPhase", {}, "dominant-cycle phase in degrees of the Hilbert cycle engine")
        .with_warmup("50");
}

}  // namespace plenko

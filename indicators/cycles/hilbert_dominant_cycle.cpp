// HilbertDominantCycle: the Hilbert engine's smoothed dominant-cycle period SP, from bar 50.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/hilbert_cycle.hpp"

namespace plenko {

// Every close is fed to an engine built with the flag false. The smoothed period is reported only
// once the engine has counted 50 bars.
class HilbertDominantCycle {
public:
    static HilbertDominantCycle create() { return HilbertDominantCycle(); }

    std::optional<double> update(double close) {
        // The engine must be updated on every bar, including warm-up bars, and before bars() is
        // read. That way the count includes the current bar: bar 49 gives nullopt and bar 50 gives
        // the first value.
        engine_.update(close);
        if (engine_.bars() < 50) return std::nullopt;
        return engine_.smooth_period();
    }
    // Must stay equal to the threshold in update().
    std::size_t warmup_period() const { return 50; }

private:
    HilbertCycle engine_{false};
};

IndicatorRow hilbert_dominant_cycle_row() {
    return make_row<HilbertDominantCycle, InputKind::Close>("HilbertDominantCycle", {}, "smoothed dominant-cycle period of the Hilbert cycle engine")
        .with_warmup("50");
}

}  // namespace plenko

// SineWave: the sine of the Hilbert engine's DC phase, from bar 50.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/hilbert_cycle.hpp"

namespace plenko {

// Advances a Hilbert cycle engine with each close and reports the sine of its DC phase once the
// engine has counted 50 bars, nothing before.
class SineWave {
public:
    static SineWave create() { return SineWave(); }

    std::optional<double> update(double close) {
        // The engine is fed before the bar check, so warmup bars still build its state.
        engine_.update(close);
        if (engine_.bars() < 50) return std::nullopt;
        return std::sin(engine_.dc_phase() / kDegreesPerRadian);
    }
    std::size_t warmup_period() const { return 50; }

private:
    HilbertCycle engine_{true};
};

IndicatorRow sine_wave_row() {
    return make_row<SineWave, InputKind::Close>("SineWave", {}, "sine of the dominant-cycle phase")
        .with_warmup("50");
}

}  // namespace plenko

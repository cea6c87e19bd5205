// AdaptiveCycle: half the Hilbert engine's smoothed period, rounded half away
// from zero and clamped to [3, 25], from bar 50.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/hilbert_cycle.hpp"

namespace plenko {

class AdaptiveCycle {
public:
    static AdaptiveCycle create() { return AdaptiveCycle(); }

    std::optional<double> update(double close) {
        engine_.update(close);
        if (engine_.bars() < 50) return std::nullopt;
        return std::clamp(std::round(engine_.smooth_period() / 2.0), 3.0, 25.0);
    }
    std::size_t warmup_period() const { return 50; }

private:
    HilbertCycle engine_{false};
};

IndicatorRow adaptive_cycle_row() {
    return make_row<AdaptiveCycle, InputKind::Close>("AdaptiveCycle", {}, "half the smoothed dominant-cycle period, rounded, in [3, 25]")
        .with_warmup("50");
}

}  // namespace plenko

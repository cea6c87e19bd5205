// VolumeOscillator: 100 · (mean volume over fast − mean volume over slow) /
// (mean volume over slow); 0 while the slow window holds no volume. Whether
// a window holds volume is told by an exact count, and a window without it
// averages exactly 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/counted_window_sum.hpp"

namespace plenko {

class VolumeOscillator {
public:
    static Expected<VolumeOscillator, IndicatorError> create(std::size_t fast, std::size_t slow) {
        if (auto ok = check_period(fast); !ok) return unexpected(ok.error());
        if (auto ok = check_period(slow); !ok) return unexpected(ok.error());
        if (fast >= slow) return unexpected(IndicatorError::invalid_period("VolumeOscillator needs fast < slow"));
        return VolumeOscillator(fast, slow);
    }

    std::optional<double> update(const Candle& c) {
        fast_.push(c.volume);
        slow_.push(c.volume);
        if (!slow_.full()) return std::nullopt;
        if (slow_.all_zero()) return 0.0;
        const double slow_mean = slow_.mean();
        return 100.0 * (fast_.mean() - slow_mean) / slow_mean;
    }
    std::size_t warmup_period() const { return slow_.length(); }

private:
    VolumeOscillator(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

    CountedWindowSum fast_;
    CountedWindowSum slow_;
};

IndicatorRow volume_oscillator_row() {
    return make_row<VolumeOscillator, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "VolumeOscillator", {5, 10},
        "100 * (mean volume over fast - mean volume over slow)/(mean volume over slow), 0 without volume")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period")})
        .with_warmup("slow")
        .reads_volume();
}

}  // namespace plenko

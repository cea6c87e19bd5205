// AwesomeOscillator: SMA_fast − SMA_slow of the candle midpoints (high + low)/2.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/awesome.hpp"
#include "indicators/momentum/cores/periods.hpp"

namespace plenko {

class AwesomeOscillator {
public:
    static Expected<AwesomeOscillator, IndicatorError> create(std::size_t fast, std::size_t slow) {
        if (auto ok = check_periods({fast, slow}); !ok) return unexpected(ok.error());
        // Equal or reversed periods are refused here, unlike AcceleratorOscillator, which builds
        // the same Awesome core with no order imposed.
        if (fast >= slow) return unexpected(IndicatorError::invalid_period("AO fast period must be strictly less than slow"));
        return AwesomeOscillator(fast, slow);
    }

    // All the work is in the shared Awesome core, which AcceleratorOscillator also uses, so a
    // change there moves both indicators.
    std::optional<double> update(const Candle& c) { return ao_.update(c); }
    // The warmup comes from the core, so it stays in step with when update first returns a value.
    std::size_t warmup_period() const { return ao_.warmup_period(); }

private:
    AwesomeOscillator(std::size_t fast, std::size_t slow) : ao_(fast, slow) {}
    Awesome ao_;
};

IndicatorRow awesome_oscillator_row() {
    // The slow minimum of 2 follows from fast ≥ 1 and fast < slow.
    return make_row<AwesomeOscillator, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "AwesomeOscillator", {5, 34}, "SMA(fast) − SMA(slow) of the candle midpoints (high + low)/2")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period")})
        .with_warmup("slow");
}

}  // namespace plenko

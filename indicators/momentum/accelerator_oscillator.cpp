// AcceleratorOscillator: the awesome oscillator minus its simple average, ao − SMA_signal(ao).
//
// No order is imposed on fast and slow; the oscillator exists from the bar on
// which the longer average is ready, so the first value comes at
// max(fast, slow) + signal − 1.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/awesome.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

class AcceleratorOscillator {
public:
    static Expected<AcceleratorOscillator, IndicatorError> create(std::size_t fast, std::size_t slow,
                                                                  std::size_t signal) {
        if (auto ok = check_periods({fast, slow, signal}); !ok) return unexpected(ok.error());
        return AcceleratorOscillator(fast, slow, signal);
    }

    std::optional<double> update(const Candle& c) {
        const Maybe ao = maybe(ao_.update(c));
        if (!ao.has) return std::nullopt;
        const Maybe signal = signal_.update(ao.value);
        if (!signal.has) return std::nullopt;
        return ao.value - signal.value;
    }
    std::size_t warmup_period() const { return sat_sub(sat_add(ao_.warmup_period(), signal_.length()), 1); }

private:
    AcceleratorOscillator(std::size_t fast, std::size_t slow, std::size_t signal) : ao_(fast, slow), signal_(signal) {}
    Awesome ao_;
    WindowSum signal_;
};

IndicatorRow accelerator_oscillator_row() {
    return make_row<AcceleratorOscillator, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "AcceleratorOscillator", {5, 34, 5}, "awesome oscillator minus its SMA(signal)")
        .with_params({window_param("fast period", "fast"),
                      window_param("slow period", "slow"),
                      window_param("signal period", "signal")})
        .with_warmup("slow + signal − 1");
}

}  // namespace plenko

// AwesomeOscillatorHistogram: the change of the awesome oscillator over c bars, ao − (ao c bars earlier).

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/awesome.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"

namespace plenko {

// Turns each candle into the change of the awesome oscillator over c bars: the Awesome core yields
// an ao value once its slow average is ready, and each value enters a ring of c + 1 so that its
// oldest entry is the ao from c bars earlier. Bars before the first ao never enter the ring, so
// ring positions count ao values, not candles. With the defaults 5, 34, 1 the first ao arrives on
// bar 34 and the first difference on bar 35.
class AwesomeOscillatorHistogram {
public:
    static Expected<AwesomeOscillatorHistogram, IndicatorError> create(std::size_t fast, std::size_t slow,
                                                                       std::size_t lookback) {
        // Every length passes the zero and bound checks first, so a zero length reports that error
        // before the ordering error below.
        if (auto ok = check_periods({fast, slow, lookback}); !ok) return unexpected(ok.error());
        if (fast >= slow) {
            return unexpected(
                IndicatorError::invalid_period("AwesomeOscillatorHistogram fast must be strictly less than slow"));
        }
        return AwesomeOscillatorHistogram(fast, slow, lookback);
    }

    std::optional<double> update(const Candle& c) {
        const Maybe ao = maybe(ao_.update(c));
        if (!ao.has) return std::nullopt;
        values_.push(ao.value);
        // The ring holds c + 1 values only after c + 1 ao values, so with lookback 1 the first
        // output needs two ao values.
        if (!values_.full()) return std::nullopt;
        return ao.value - values_.oldest();
    }
    // Ao's warmup is slow, because fast < slow, plus c + 1 ring slots less the shared bar: slow +
    // c, or 35 for the defaults.
    std::size_t warmup_period() const { return sat_sub(sat_add(ao_.warmup_period(), values_.length()), 1); }

private:
    AwesomeOscillatorHistogram(std::size_t fast, std::size_t slow, std::size_t c) : ao_(fast, slow), values_(c + 1) {}
    Awesome ao_;
    RingWindow<double> values_;  // the current ao and the c before it
};

IndicatorRow awesome_oscillator_histogram_row() {
    return make_row<AwesomeOscillatorHistogram, InputKind::Candle, ParamKind::Usize, ParamKind::Usize,
                    ParamKind::Usize>(
        "AwesomeOscillatorHistogram", {5, 34, 1}, "awesome oscillator minus its value c bars earlier")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period"),
                      window_param("lookback", "c")})
        .with_warmup("slow + c");
}

}  // namespace plenko

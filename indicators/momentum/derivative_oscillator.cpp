// DerivativeOscillator: the RSI(p) smoothed twice by exponential averages (e1, then e2) into ds; ds − SMA_g(ds).

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/relative_strength.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

// Turns each close into one value by passing it through four stages in turn: relative strength, a
// first exponential average, a second exponential average, and a window mean used as the signal.
class DerivativeOscillator {
public:
    static Expected<DerivativeOscillator, IndicatorError> create(std::size_t rsi_length, std::size_t first,
                                                                 std::size_t second, std::size_t signal) {
        // All four lengths are checked together, so any one that is invalid returns its error
        // before a block is built.
        if (auto ok = check_periods({rsi_length, first, second, signal}); !ok) return unexpected(ok.error());
        return DerivativeOscillator(rsi_length, first, second, signal);
    }

    // A stage is fed only on bars where the stage before it produced a value, so every later stage
    // still sees nothing during the RSI's warm-up.
    std::optional<double> update(double close) {
        const Maybe rsi = maybe(strength_.update(close));
        if (!rsi.has) return std::nullopt;
        const Maybe e1 = maybe(first_.update(rsi.value));
        if (!e1.has) return std::nullopt;
        const Maybe ds = maybe(second_.update(e1.value));
        if (!ds.has) return std::nullopt;
        // The window mean of ds is exactly 0 when every ds it holds is 0, so a flat ds series
        // reads 0 instead of carried residue.
        const Maybe signal = signal_.update(ds.value);
        if (!signal.has) return std::nullopt;
        return ds.value - signal.value;
    }
    // p + e1 + e2 + g − 2: each stage's first value is the next one's first input.
    std::size_t warmup_period() const {
        // With the defaults {14, 5, 3, 9} this gives 14 + 5 + 3 + 9 − 2 = 29.
        return sat_sub(sat_add(sat_add(sat_add(strength_.length(), first_.length()), second_.length()),
                               signal_.length()),
                       2);
    }

private:
    // Private, so instances come from create, which checks the lengths first.
    DerivativeOscillator(std::size_t p, std::size_t e1, std::size_t e2, std::size_t g)
        : strength_(p), first_(e1), second_(e2), signal_(g) {}

    RelativeStrength strength_;
    ExponentialAverage first_;
    ExponentialAverage second_;
    WindowSum signal_;
};

IndicatorRow derivative_oscillator_row() {
    // The defaults {14, 5, 3, 9} follow the order of create's parameters: p, e1, e2, g.
    return make_row<DerivativeOscillator, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize,
                    ParamKind::Usize>(
        "DerivativeOscillator", {14, 5, 3, 9}, "RSI(p) smoothed by EMA(e1) and EMA(e2) into ds; ds − SMA(g) of ds")
        .with_params({window_param("RSI length", "p"),
                      window_param("first smoothing", "e1"),
                      window_param("second smoothing", "e2"),
                      window_param("signal period", "g")})
        .with_warmup("p + e1 + e2 + g − 2");
}

}  // namespace plenko

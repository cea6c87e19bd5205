// PolarizedFractalEfficiency: (100·sign(change)·√(change·change + n·n))/Σ√(step·step + 1)
// over the last n steps (change = close − close n bars back), smoothed by an
// exponential average of the smoothing length and clamped to [−100, 100].

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class PolarizedFractalEfficiency {
public:
    static Expected<PolarizedFractalEfficiency, IndicatorError> create(std::size_t period, std::size_t smoothing);

    std::optional<double> update(double close) {
        // The first close has no step before it; each later step adds √(step² + 1), treating one
        // bar as one horizontal unit.
        if (!closes_.empty()) {
            const double step = close - closes_.newest();
            path_.update(std::sqrt(step * step + 1.0));
        }
        // The push comes after the step is computed, so newest() above is still the previous
        // close.
        closes_.push(close);
        // closes_ holds n + 1 closes, so once it is full, oldest() is the close n bars back and
        // path_ has seen exactly n steps.
        if (!closes_.full()) return std::nullopt;
        const double change = close - closes_.oldest();
        const double sign = change > 0.0 ? 1.0 : (change < 0.0 ? -1.0 : 0.0);
        // This is the straight line across n bars. It can never exceed the path, so the raw ratio
        // stays within ±100. Example with n = 2 and closes 10, 11, 12: the path is 2√2 and the
        // straight line is √(4 + 4) = 2√2, which gives 100.
        const double straight = std::sqrt(change * change + n_squared_);
        // Each path term is at least 1, so the divisor is at least n and never 0.
        const auto smoothed = smoothing_.update(100.0 * sign * straight / path_.sum());
        // Nothing is returned until the exponential average yields, so the first value comes only
        // after the close window and the smoothing both fill.
        if (!smoothed) return std::nullopt;
        // Rounding may carry the smoothed ratio a hair past ±100.
        if (*smoothed > 100.0) return 100.0;
        if (*smoothed < -100.0) return -100.0;
        return *smoothed;
    }
    std::size_t warmup_period() const { return sat_add(path_.length(), smoothing_.length()); }

private:
    // n is squared in double arithmetic, so a large n cannot overflow the integer type.
    PolarizedFractalEfficiency(std::size_t n, std::size_t smoothing)
        : closes_(n + 1),
          path_(n),
          smoothing_(smoothing),
          n_squared_(static_cast<double>(n) * static_cast<double>(n)) {}

    RingWindow<double> closes_;  // the last n + 1 closes
    SimpleAverage path_;         // its sum is the path length over the n steps
    ExponentialAverage smoothing_;
    double n_squared_;
};

Expected<PolarizedFractalEfficiency, IndicatorError> PolarizedFractalEfficiency::create(std::size_t period,
                                                                                      std::size_t smoothing) {
    // Both lengths pass the same check, and the first failure is the one reported.
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (auto ok = check_period(smoothing); !ok) return unexpected(ok.error());
    return PolarizedFractalEfficiency(period, smoothing);
}

IndicatorRow polarized_fractal_efficiency_row() {
    return make_row<PolarizedFractalEfficiency, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "PolarizedFractalEfficiency", {10, 5},
        "(100·sign(change)·√(change² + n²))/Σ√(step² + 1) over n bars, EMA-smoothed and clamped to [−100, 100]")
        .with_params({window_param("period", "n"), window_param("smoothing", "smoothing")})
        .with_warmup("n + smoothing");
}

}  // namespace plenko

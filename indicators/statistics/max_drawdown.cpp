// Largest drawdown fraction of the last n levels from their running peak (counted while the peak
// is above 0); 0 without one.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/statistics/cores/drawdown_walks.hpp"

namespace plenko {

// Each full window is walked again from its oldest level, tracking the running peak of the raw
// levels without compounding.
class MaxDrawdown {
public:
    static Expected<MaxDrawdown, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit MaxDrawdown(std::size_t n);
    RingWindow<double> ring_;
};

MaxDrawdown::MaxDrawdown(std::size_t n) : ring_(n) {}

Expected<MaxDrawdown, IndicatorError> MaxDrawdown::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return MaxDrawdown(period);
}

std::optional<double> MaxDrawdown::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    // Starting at 0 and raising only on a larger drawdown keeps the result at 0 or above, and a
    // window that never falls below its peak reports 0.
    double largest = 0.0;
    drawdown::level_walk(ring_, [&](double x, double peak) {
        // Peaks at or below 0, or NaN, are skipped, since dividing by them would give sign-flipped
        // or meaningless fractions.
        if (!(peak > 0.0)) return;
        // E.g. a peak of 120 followed by a level of 90 gives (120 − 90) / 120 = 0.25.
        const double dd = (peak - x) / peak;
        if (dd > largest) largest = dd;
    });
    return largest;
}

IndicatorRow max_drawdown_row() {
    return make_row<MaxDrawdown, InputKind::Close, ParamKind::Usize>(
        "MaxDrawdown", {20},
        "largest drawdown fraction of the last n levels from their running peak")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

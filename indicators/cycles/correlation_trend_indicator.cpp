// CorrelationTrendIndicator: Pearson correlation of the last n closes (oldest
// first, centred on their mean) with their positions 0..n−1, clamped to
// [−1, 1]; 0 when the denominator is 0 (a flat window centres to exact
// zeros, since the mean of equal values is that value).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/blocks/window_mean.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class CorrelationTrendIndicator {
public:
    static Expected<CorrelationTrendIndicator, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit CorrelationTrendIndicator(std::size_t period) : window_(period) {}

    RingWindow<double> window_;
};

Expected<CorrelationTrendIndicator, IndicatorError> CorrelationTrendIndicator::create(std::size_t period) {
    if (period < 2) return unexpected(IndicatorError::invalid_period("CTI needs period >= 2"));
    if (period > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    return CorrelationTrendIndicator(period);
}

std::optional<double> CorrelationTrendIndicator::update(double close) {
    window_.push(close);
    if (!window_.full()) return std::nullopt;
    const double mean = window_mean(window_);
    // x: the centred closes, y: their positions.
    double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
    double position = 0.0;
    window_.for_each([&](double v) {
        const double x = v - mean;
        sx = sx + x;
        sy = sy + position;
        sxx = sxx + x * x;
        syy = syy + position * position;
        sxy = sxy + x * position;
        position = position + 1.0;
    });
    const double n = static_cast<double>(window_.size());
    const double den = (n * syy - sy * sy) * (n * sxx - sx * sx);
    // Positive in exact arithmetic unless the window is flat; a negative
    // rounding residue is read as flat too, never as a root of a negative.
    if (!(den > 0.0)) return 0.0;
    return std::clamp((n * sxy - sx * sy) / std::sqrt(den), -1.0, 1.0);
}

IndicatorRow correlation_trend_indicator_row() {
    return make_row<CorrelationTrendIndicator, InputKind::Close, ParamKind::Usize>(
        "CorrelationTrendIndicator", {20}, "Pearson correlation of the last n closes with a rising line, in [-1, 1]")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

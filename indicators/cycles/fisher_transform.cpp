// FisherTransform: over the last n closes, v = 2(x − min)/(max − min) − 1
// (0 on a flat window), s = 0.33·v + 0.67·s_prev clamped to [−0.999, 0.999],
// value = 0.5·ln((1 + s)/(1 − s)) + 0.5·value_prev; s and the value start
// at 0 on the bar the window fills.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_extremes.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class FisherTransform {
public:
    static Expected<FisherTransform, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit FisherTransform(std::size_t period) : window_(period) {}

    RingWindow<double> window_;
    double smoothed_ = 0.0;
    double value_ = 0.0;
};

Expected<FisherTransform, IndicatorError> FisherTransform::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return FisherTransform(period);
}

std::optional<double> FisherTransform::update(double close) {
    window_.push(close);
    if (!window_.full()) return std::nullopt;
    const double hi = window_max(window_);
    const double lo = window_min(window_);
    const double span = hi - lo;
    const double v = span > 0.0 ? 2.0 * (close - lo) / span - 1.0 : 0.0;
    smoothed_ = std::clamp(0.33 * v + 0.67 * smoothed_, -0.999, 0.999);
    value_ = 0.5 * std::log((1.0 + smoothed_) / (1.0 - smoothed_)) + 0.5 * value_;
    return value_;
}

IndicatorRow fisher_transform_row() {
    return make_row<FisherTransform, InputKind::Close, ParamKind::Usize>(
        "FisherTransform", {10}, "Fisher transform of the close's smoothed position in its n-bar range")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

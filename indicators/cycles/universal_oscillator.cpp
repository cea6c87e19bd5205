// UniversalOscillator: from the third close, white noise w = (x − x2)/2 feeds
// a super smoother of period P; the value is f/peak clamped to [−1, 1], with
// peak = max(|f|, 0.991·peak_prev) from 0, and 0 while the peak is 0.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/super_smoother.hpp"

namespace plenko {

class UniversalOscillator {
public:
    static Expected<UniversalOscillator, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return 3; }

private:
    explicit UniversalOscillator(std::size_t period) : ss_(SuperSmoother::of_period(static_cast<double>(period))) {}

    SuperSmoother ss_;
    double x1_ = 0.0;
    double x2_ = 0.0;
    std::size_t closes_ = 0;  // counts up to 2
    double peak_ = 0.0;
};

Expected<UniversalOscillator, IndicatorError> UniversalOscillator::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return UniversalOscillator(period);
}

std::optional<double> UniversalOscillator::update(double close) {
    const double x2 = x2_;
    x2_ = x1_;
    x1_ = close;
    if (closes_ < 2) {
        ++closes_;
        return std::nullopt;
    }
    const double f = ss_.update((close - x2) / 2.0);
    peak_ = max_keeping_numbers(std::fabs(f), 0.991 * peak_);
    if (peak_ == 0.0) return 0.0;
    return std::clamp(f / peak_, -1.0, 1.0);
}

IndicatorRow universal_oscillator_row() {
    return make_row<UniversalOscillator, InputKind::Close, ParamKind::Usize>(
        "UniversalOscillator", {20},
        "super-smoothed white noise (x - x2)/2 over its decaying peak, in [-1, 1]")
        .with_params({window_param("period", "P")})
        .with_warmup("3");
}

}  // namespace plenko

// EvenBetterSinewave: a one-pole high-pass of period A
// (α1 = (1 − sin(2π/A))/cos(2π/A), HP = 0.5(1 + α1)(x − x1) + α1·HP_prev,
// 0 on the first bar) smoothed by a super smoother of period B; from the
// third smoothed value, wave/√power clamped to [−1, 1] over the last three,
// or 0 when the power is not above 0.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/super_smoother.hpp"

namespace plenko {

class EvenBetterSinewave {
public:
    static Expected<EvenBetterSinewave, IndicatorError> create(std::size_t hp_period, std::size_t smoothing);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return 3; }

private:
    EvenBetterSinewave(std::size_t hp_period, std::size_t smoothing);

    double k_diff_;  // 0.5(1 + α1)
    double alpha1_;
    SuperSmoother ss_;
    double x1_ = 0.0;
    double hp_ = 0.0;
    double f1_ = 0.0;
    double f2_ = 0.0;
    std::size_t closes_ = 0;  // counts up to 2
};

EvenBetterSinewave::EvenBetterSinewave(std::size_t hp_period, std::size_t smoothing)
    : ss_(SuperSmoother::of_period(static_cast<double>(smoothing))) {
    const double w = 6.283185307179586 / static_cast<double>(hp_period);
    alpha1_ = (1.0 - std::sin(w)) / std::cos(w);
    k_diff_ = 0.5 * (1.0 + alpha1_);
}

Expected<EvenBetterSinewave, IndicatorError> EvenBetterSinewave::create(std::size_t hp_period, std::size_t smoothing) {
    if (hp_period == 0 || smoothing == 0) return unexpected(IndicatorError::zero_period());
    if (smoothing > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    return EvenBetterSinewave(hp_period, smoothing);
}

std::optional<double> EvenBetterSinewave::update(double x) {
    hp_ = closes_ >= 1 ? k_diff_ * (x - x1_) + alpha1_ * hp_ : 0.0;
    x1_ = x;
    const double f = ss_.update(hp_);
    const double f1 = f1_;
    const double f2 = f2_;
    f2_ = f1_;
    f1_ = f;
    if (closes_ < 2) {
        ++closes_;
        return std::nullopt;
    }
    const double wave = (f + f1 + f2) / 3.0;
    const double power = (f * f + f1 * f1 + f2 * f2) / 3.0;
    if (!(power > 0.0)) return 0.0;
    return std::clamp(wave / std::sqrt(power), -1.0, 1.0);
}

IndicatorRow even_better_sinewave_row() {
    return make_row<EvenBetterSinewave, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "EvenBetterSinewave", {40, 10},
        "3-bar wave over root power of a super-smoothed one-pole high-pass, in [-1, 1]")
        .with_params({count_param("high-pass period"), window_param("smoothing period")})
        .with_warmup("3");
}

}  // namespace plenko

// EhlersStochastic: a roofing filter with fixed constants (the one-pole
// high-pass of period 48, the super smoother of period 10) feeds a ring of n;
// once full, v = 2·(f − min)/(max − min) − 1 (0 on a flat window), and the
// value is the mean of v and the previous v (v itself the first time).

#include <cstddef>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_extremes.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/roofing.hpp"

namespace plenko {

class EhlersStochastic {
public:
    static Expected<EhlersStochastic, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit EhlersStochastic(std::size_t period)
        : roofing_(OnePoleHighpass::of_alpha(0.1230235370072432),
                   SuperSmoother::of_coefficients(0.2531948016118099, 1.1580458998309644, -0.4112407014427743)),
          window_(period) {}

    Roofing roofing_;
    RingWindow<double> window_;
    double previous_v_ = 0.0;
    bool has_previous_ = false;
};

Expected<EhlersStochastic, IndicatorError> EhlersStochastic::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return EhlersStochastic(period);
}

std::optional<double> EhlersStochastic::update(double close) {
    const auto f = roofing_.update(close);
    if (!f) return std::nullopt;
    window_.push(*f);
    if (!window_.full()) return std::nullopt;
    const double hi = window_max(window_);
    const double lo = window_min(window_);
    const double span = hi - lo;
    const double v = span > 0.0 ? 2.0 * (*f - lo) / span - 1.0 : 0.0;
    const double value = has_previous_ ? safe_midpoint(v, previous_v_) : v;
    previous_v_ = v;
    has_previous_ = true;
    return value;
}

IndicatorRow ehlers_stochastic_row() {
    return make_row<EhlersStochastic, InputKind::Close, ParamKind::Usize>(
        "EhlersStochastic", {20},
        "stochastic of the roofed close (high-pass 48, super smoother 10) over n bars, 2-bar mean, in [-1, 1]")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

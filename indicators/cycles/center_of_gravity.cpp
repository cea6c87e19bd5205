// CenterOfGravity: walking the last n closes from the newest (weight 1) to
// the oldest (weight n), (n + 1)/2 − Σ weight·x / Σ x, or 0 while |Σ x| is
// at most the double epsilon.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Turns each close into a centre-of-gravity oscillator: update pushes it into a ring of the last n
// closes, yields nothing until the ring is full, then weights every held close by its age and
// subtracts the weighted mean age from the centre computed once at construction.
class CenterOfGravity {
public:
    static Expected<CenterOfGravity, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit CenterOfGravity(std::size_t period)
        : window_(period), centre_((static_cast<double>(period) + 1.0) / 2.0) {}

    RingWindow<double> window_;
    double centre_;  // (n + 1)/2
};

Expected<CenterOfGravity, IndicatorError> CenterOfGravity::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return CenterOfGravity(period);
}

std::optional<double> CenterOfGravity::update(double close) {
    window_.push(close);
    if (!window_.full()) return std::nullopt;
    double num = 0.0;
    double den = 0.0;
    const std::size_t n = window_.size();
    // k counts back from the newest close, so weights run 1..n; with n = 3 and closes 1, 2, 3
    // oldest first, num = 3 + 4 + 3 = 10, den = 6, value 2 − 10/6 ≈ 0.333.
    for (std::size_t k = 0; k < n; ++k) {
        const double x = window_[n - 1 - k];
        num = num + static_cast<double>(k + 1) * x;
        den = den + x;
    }
    // Written negated so that a NaN sum also gives 0.
    if (!(std::fabs(den) > 2.220446049250313e-16)) return 0.0;
    return centre_ - num / den;
}

IndicatorRow center_of_gravity_row() {
    return make_row<CenterOfGravity, InputKind::Close, ParamKind::Usize>(
        "CenterOfGravity", {10}, "(n + 1)/2 minus the position-weighted mean position of the last n closes")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

// InstantaneousTrendline: with α = 2/(P + 1), from the seventh close
// it = (α − α²/4)·x + (α²/2)·x1 − (α − 0.75α²)·x2 + 2(1 − α)·it1 − (1 − α)²·it2;
// before that (x + 2x1 + x2)/4 with a missing close replaced by x.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Feeds back its own last two outputs. The seed phase therefore shapes every later value through
// it1_ and it2_.
class InstantaneousTrendline {
public:
    static Expected<InstantaneousTrendline, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return 1; }

private:
    explicit InstantaneousTrendline(std::size_t period);

    double k_0_;  // α − α²/4
    double k_1_;  // α²/2
    double k_2_;  // α − 0.75α²
    double k_it1_;  // 2(1 − α)
    double k_it2_;  // (1 − α)²
    double x1_ = 0.0;
    double x2_ = 0.0;
    double it1_ = 0.0;
    double it2_ = 0.0;
    std::size_t closes_ = 0;  // earlier closes, counts up to 6
};

// With P = 20: α = 2/21 ≈ 0.09524 and α² ≈ 0.00907. That gives k_0 ≈ 0.09297, k_1 ≈ 0.00454, k_2 ≈
// 0.08844, k_it1 ≈ 1.80952 and k_it2 ≈ 0.81859.
InstantaneousTrendline::InstantaneousTrendline(std::size_t period) {
    const double alpha = 2.0 / (static_cast<double>(period) + 1.0);
    const double alpha2 = alpha * alpha;
    const double keep = 1.0 - alpha;
    k_0_ = alpha - alpha2 / 4.0;
    k_1_ = alpha2 / 2.0;
    k_2_ = alpha - 0.75 * alpha2;
    k_it1_ = 2.0 * keep;
    k_it2_ = keep * keep;
}

// check_period validates the period before any coefficients are derived.
Expected<InstantaneousTrendline, IndicatorError> InstantaneousTrendline::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return InstantaneousTrendline(period);
}

std::optional<double> InstantaneousTrendline::update(double x) {
    double it;
    // closes_ counts the earlier bars. Six earlier bars means the current one is the seventh,
    // which switches to the recursion. The counter then stops at 6.
    if (closes_ >= 6) {
        it = k_0_ * x + k_1_ * x1_ - k_2_ * x2_ + k_it1_ * it1_ - k_it2_ * it2_;
    } else {
        // On the first bar both missing closes become x, so it = x. For closes 10 then 12, bar 2
        // gives (12 + 2·10 + 12)/4 = 11.
        const double x1 = closes_ >= 1 ? x1_ : x;
        const double x2 = closes_ >= 2 ? x2_ : x;
        it = (x + 2.0 * x1 + x2) / 4.0;
        ++closes_;
    }
    // Shift order matters: x2_ must take the old x1_ before x1_ is overwritten, and the same holds
    // for it2_ and it1_.
    x2_ = x1_;
    x1_ = x;
    it2_ = it1_;
    it1_ = it;
    // Every bar returns a value, so the warm-up is 1.
    return it;
}

IndicatorRow instantaneous_trendline_row() {
    return make_row<InstantaneousTrendline, InputKind::Close, ParamKind::Usize>(
        "InstantaneousTrendline", {20}, "Ehlers instantaneous trendline, alpha = 2/(P + 1)")
        .with_params({window_param("period", "P")})
        .with_warmup("1");
}

}  // namespace plenko

// Jarque–Bera normality statistic of the last n closes from their population central moments,
// (n/6)(S² + K²/4); 0 on a flat window.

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

// The window is rescanned on every full bar in two passes: the mean first, then the centred
// second, third and fourth power sums.
class JarqueBera {
public:
    static Expected<JarqueBera, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit JarqueBera(std::size_t n);
    RingWindow<double> ring_;
};

JarqueBera::JarqueBera(std::size_t n) : ring_(n) {}

Expected<JarqueBera, IndicatorError> JarqueBera::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // A period below 4 is refused here even when check_period accepts it.
    if (period < 4) return unexpected(IndicatorError::invalid_period("Jarque-Bera needs period >= 4"));
    return JarqueBera(period);
}

std::optional<double> JarqueBera::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    const double n = static_cast<double>(ring_.length());
    // Computing the mean first lets the moments come from centred deviations instead of raw power
    // sums.
    const double mean = window_mean(ring_);
    double s2 = 0.0;
    double s3 = 0.0;
    double s4 = 0.0;
    ring_.for_each([&](double x) {
        const double d = x - mean;
        const double d2 = d * d;
        const double d3 = d2 * d;
        s2 = s2 + d2;
        s3 = s3 + d3;
        s4 = s4 + d3 * d;
    });
    const double m2 = s2 / n;
    // An exact zero m2 means every deviation is 0. Skew and kurtosis would then divide by zero, so
    // the statistic is reported as 0.
    if (m2 == 0.0) return 0.0;
    const double m3 = s3 / n;
    const double m4 = s4 / n;
    // pow(m2, 1.5) is σ³, so skew is m3 / σ³.
    const double skew = m3 / std::pow(m2, 1.5);
    // Subtracting 3 turns kurtosis into excess kurtosis, which is near 0 for normal data.
    const double excess = m4 / (m2 * m2) - 3.0;
    // Example: for closes 1, 2, 3, 4, m2 = 1.25, m3 = 0 and m4 = 2.5625. The excess is then 2.5625
    // / 1.5625 − 3 = −1.36, and the result is 4/6 × (1.8496 / 4) ≈ 0.308.
    return n / 6.0 * (skew * skew + excess * excess / 4.0);
}

IndicatorRow jarque_bera_row() {
    return make_row<JarqueBera, InputKind::Close, ParamKind::Usize>(
        "JarqueBera", {20},
        "(n/6)(S^2 + K^2/4) from the population moments of the last n closes; 0 on a flat window")
        .with_params({window_param("period", "n").at_least(4)})
        .with_warmup("n");
}

}  // namespace plenko

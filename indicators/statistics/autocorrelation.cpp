// Lag-L autocorrelation of the last n closes about the window mean; 0 on a flat window.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/blocks/window_mean.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Autocorrelation {
public:
    static Expected<Autocorrelation, IndicatorError> create(std::size_t period, std::size_t lag);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit Autocorrelation(std::size_t n, std::size_t lag);
    RingWindow<double> ring_;
    std::size_t lag_;
};

Autocorrelation::Autocorrelation(std::size_t n, std::size_t lag) : ring_(n), lag_(lag) {}

Expected<Autocorrelation, IndicatorError> Autocorrelation::create(std::size_t period, std::size_t lag) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (lag == 0) return unexpected(IndicatorError::invalid_period("autocorrelation lag must be >= 1"));
    // Together with the check above, lag lies in 1 … period − 1, so the sum below always has at
    // least one product.
    if (lag >= period) return unexpected(IndicatorError::invalid_period("autocorrelation needs period > lag"));
    return Autocorrelation(period, lag);
}

std::optional<double> Autocorrelation::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    const std::size_t n = ring_.length();
    // Deviations are taken about the whole window's mean, in both the numerator and the
    // denominator.
    const double mean = window_mean(ring_);
    double den = 0.0;
    ring_.for_each([&](double x) {
        const double d = x - mean;
        den = den + d * d;
    });
    // A flat window makes every deviation zero; 0 is returned instead of dividing 0 by 0.
    if (den == 0.0) return 0.0;
    double num = 0.0;
    // Pairs each close with the one lag places away, giving n − lag products, and divides by the
    // full-window sum of squares. Example: 1, 3, 1, 3 with lag 1 gives mean 2, den = 4, num = −3,
    // result −0.75.
    for (std::size_t i = 0; i + lag_ < n; ++i) num = num + (ring_[i + lag_] - mean) * (ring_[i] - mean);
    return num / den;
}

IndicatorRow autocorrelation_row() {
    return make_row<Autocorrelation, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "Autocorrelation", {20, 1},
        "lag-L autocorrelation of the last n closes; 0 on a flat window")
        .with_params({window_param("period", "n").at_least(2).with_rule("above lag"),
                      window_param("lag", "L").with_rule("below period")})
        .with_warmup("n");
}

}  // namespace plenko

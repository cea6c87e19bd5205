// Root mean square of the residuals about the least-squares line through the last n closes,
// √(SSR/n).

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/residual_regression.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// ResidualRegression owns the window and the least-squares fit. update only turns the fit's SSR
// into a root mean square.
class DetrendedStdDev {
public:
    static Expected<DetrendedStdDev, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return fit_.length(); }

private:
    explicit DetrendedStdDev(std::size_t n);
    ResidualRegression fit_;
};

DetrendedStdDev::DetrendedStdDev(std::size_t n) : fit_(n) {}

Expected<DetrendedStdDev, IndicatorError> DetrendedStdDev::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // A period of 1 passes check_period but is refused here.
    if (period < 2) return unexpected(IndicatorError::invalid_period("detrended stddev needs period >= 2"));
    return DetrendedStdDev(period);
}

std::optional<double> DetrendedStdDev::update(double close) {
    fit_.push(close);
    if (!fit_.full()) return std::nullopt;
    const double n = static_cast<double>(fit_.length());
    // The SSR is divided by n, not by n − 2. Example: closes 1, 3, 2 at evenly spaced x fit the
    // line with slope 0.5 through 1.5, 2, 2.5. The residuals are −0.5, 1, −0.5, so SSR is 1.5 and
    // the result is √(1.5 / 3) ≈ 0.707.
    return std::sqrt(fit_.fit().ssr / n);
}

IndicatorRow detrended_std_dev_row() {
    return make_row<DetrendedStdDev, InputKind::Close, ParamKind::Usize>(
        "DetrendedStdDev", {14},
        "sqrt(SSR / n) of the residuals about the least-squares line of the last n closes")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

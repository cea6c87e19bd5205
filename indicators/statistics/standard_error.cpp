// Standard error of the least-squares fit through the last n closes, √(SSR/(n − 2)).

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/residual_regression.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Feeds each close into a ResidualRegression over the last n bars. Once the window is full, it
// turns the residual sum of squares of that fit into a standard error with n − 2 degrees of
// freedom. Only create builds one; besides check_period's rules, it requires a period of at least
// 3.
class StandardError {
public:
    static Expected<StandardError, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return fit_.length(); }

private:
    explicit StandardError(std::size_t n);
    ResidualRegression fit_;
};

StandardError::StandardError(std::size_t n) : fit_(n) {}

Expected<StandardError, IndicatorError> StandardError::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // Below 3, the divisor n − 2 in update would be zero or negative.
    if (period < 3) return unexpected(IndicatorError::invalid_period("standard error needs period >= 3"));
    return StandardError(period);
}

std::optional<double> StandardError::update(double close) {
    fit_.push(close);
    if (!fit_.full()) return std::nullopt;
    const double n = static_cast<double>(fit_.length());
    // With n = 3 and closes 1, 2, 4, the residuals about the line are 1/6, −1/3 and 1/6, so SSR =
    // 1/6 and the result is √(1/6 / 1) ≈ 0.408.
    return std::sqrt(fit_.fit().ssr / (n - 2.0));
}

IndicatorRow standard_error_row() {
    return make_row<StandardError, InputKind::Close, ParamKind::Usize>(
        "StandardError", {14},
        "sqrt(SSR / (n - 2)) of the residuals about the least-squares line of the last n closes")
        .with_params({window_param("period", "n").at_least(3)})
        .with_warmup("n");
}

}  // namespace plenko

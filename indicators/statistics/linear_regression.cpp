// Least-squares line through the last n closes, read at the newest point: a + b(n − 1).

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sliding_regression.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class LinearRegression {
public:
    static Expected<LinearRegression, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return fit_.length(); }

private:
    explicit LinearRegression(std::size_t n);
    SlidingRegression fit_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> LinearRegression::update(double close) {
    fit_.push(close);
    if (!fit_.full()) return std::nullopt;
    return fit_.value_at(static_cast<double>(fit_.length()) - 1.0);
}

LinearRegression::LinearRegression(std::size_t n) : fit_(n) {}

Expected<LinearRegression, IndicatorError> LinearRegression::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("linear regression needs period >= 2"));
    return LinearRegression(period);
}

IndicatorRow linear_regression_row() {
    return make_row<LinearRegression, InputKind::Close, ParamKind::Usize>(
        "LinearRegression", {14},
        "least-squares line through the last n closes, read at the newest bar")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

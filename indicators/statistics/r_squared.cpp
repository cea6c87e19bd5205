// Coefficient of determination of the least-squares line through the last n closes, in [0, 1]; 1
// on a flat window.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sliding_regression.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class RSquared {
public:
    static Expected<RSquared, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return fit_.length(); }

private:
    explicit RSquared(std::size_t n);
    SlidingRegression fit_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> RSquared::update(double close) {
    fit_.push(close);
    if (!fit_.full()) return std::nullopt;
    return fit_.r_squared();
}

RSquared::RSquared(std::size_t n) : fit_(n) {}

Expected<RSquared, IndicatorError> RSquared::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("R² needs period >= 2"));
    return RSquared(period);
}

IndicatorRow r_squared_row() {
    return make_row<RSquared, InputKind::Close, ParamKind::Usize>(
        "RSquared", {14},
        "coefficient of determination of the least-squares line through the last n closes; 1 on a flat window")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

// Angle in degrees of the least-squares slope through the last n closes, atan(b) × 180/π.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sliding_regression.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Turns the per-bar least-squares slope of the last n closes into an angle; x advances by one per
// bar, so the angle depends on the price scale of the closes.
class LinRegAngle {
public:
    static Expected<LinRegAngle, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return fit_.length(); }

private:
    explicit LinRegAngle(std::size_t n);
    SlidingRegression fit_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> LinRegAngle::update(double close) {
    fit_.push(close);
    if (!fit_.full()) return std::nullopt;
    // The constant is 180/π, turning atan's radians into degrees strictly between −90 and 90; e.g.
    // closes 10, 11, 12 have slope 1, and atan(1) = π/4 gives 45°.
    return std::atan(fit_.slope()) * 57.29577951308232;
}

LinRegAngle::LinRegAngle(std::size_t n) : fit_(n) {}

Expected<LinRegAngle, IndicatorError> LinRegAngle::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // Two points are the fewest that fix a line, so period 1 is refused after the generic
    // check_period test has passed.
    if (period < 2) return unexpected(IndicatorError::invalid_period("linear regression slope needs period >= 2"));
    return LinRegAngle(period);
}

IndicatorRow lin_reg_angle_row() {
    return make_row<LinRegAngle, InputKind::Close, ParamKind::Usize>(
        "LinRegAngle", {14},
        "angle in degrees of the least-squares slope of the last n closes")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

// Intercept of the least-squares line through the last n closes: its value at the oldest point.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sliding_regression.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Streams closes into a sliding least-squares fit and reports its intercept once the window is
// full, with warmup_period equal to the window length.
class LinRegIntercept {
public:
    static Expected<LinRegIntercept, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return fit_.length(); }

private:
    explicit LinRegIntercept(std::size_t n);
    SlidingRegression fit_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> LinRegIntercept::update(double close) {
    fit_.push(close);
    // Until n closes have been pushed the window is not full and nothing is reported, matching the
    // warmup of n published by the row.
    if (!fit_.full()) return std::nullopt;
    // LinearRegression reads the same line at x = n − 1 instead, so the two outputs differ by
    // slope × (n − 1); e.g. closes 10, 12, 14 give 10 here and 14 there.
    return fit_.intercept();
}

LinRegIntercept::LinRegIntercept(std::size_t n) : fit_(n) {}

Expected<LinRegIntercept, IndicatorError> LinRegIntercept::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // A single point fixes no line, so period 1 is refused with invalid_period after
    // check_period's own test.
    if (period < 2) return unexpected(IndicatorError::invalid_period("linear regression intercept needs period >= 2"));
    return LinRegIntercept(period);
}

IndicatorRow lin_reg_intercept_row() {
    return make_row<LinRegIntercept, InputKind::Close, ParamKind::Usize>(
        "LinRegIntercept", {14},
        "least-squares line through the last n closes, read at the oldest bar")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

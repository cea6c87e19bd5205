// Slope per bar of the least-squares line through the last n closes.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sliding_regression.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Streams closes into a sliding least-squares fit and reports its slope once n closes are held.
class LinRegSlope {
public:
    static Expected<LinRegSlope, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return fit_.length(); }

private:
    explicit LinRegSlope(std::size_t n);
    SlidingRegression fit_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> LinRegSlope::update(double close) {
    fit_.push(close);
    if (!fit_.full()) return std::nullopt;
    // The slope is in price units per bar; e.g. closes 10, 12, 14 rise 2 per bar and give 2.
    return fit_.slope();
}

LinRegSlope::LinRegSlope(std::size_t n) : fit_(n) {}

Expected<LinRegSlope, IndicatorError> LinRegSlope::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // A single point has no slope, so period 1 is refused with invalid_period after the generic
    // check_period test.
    if (period < 2) return unexpected(IndicatorError::invalid_period("linear regression slope needs period >= 2"));
    return LinRegSlope(period);
}

// The row publishes default period 14, the same lower bound 2 that create enforces, and a warmup
// of n bars matching warmup_period.
IndicatorRow lin_reg_slope_row() {
    return make_row<LinRegSlope, InputKind::Close, ParamKind::Usize>(
        "LinRegSlope", {14},
        "slope per bar of the least-squares line through the last n closes")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

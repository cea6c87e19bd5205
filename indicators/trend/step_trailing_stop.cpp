// StepTrailingStop: levels on multiples of the step s; starts long at
// floor((close − s)/s)·s. Long: a close below the stop turns short at
// ceil((close + s)/s)·s, else max(stop, floor((close − s)/s)·s). Short: a
// close above the stop turns long at floor((close − s)/s)·s, else
// min(stop, ceil((close + s)/s)·s).

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class StepTrailingStop {
public:
    static Expected<StepTrailingStop, IndicatorError> create(double step);

    std::optional<double> update(double close) {
        if (!started_) {
            started_ = true;
            stop_ = step_below(close);
        } else if (long_) {
            if (close < stop_) {
                long_ = false;
                stop_ = step_above(close);
            } else {
                stop_ = max_keeping_numbers(stop_, step_below(close));
            }
        } else {
            if (close > stop_) {
                long_ = true;
                stop_ = step_below(close);
            } else {
                stop_ = min_keeping_numbers(stop_, step_above(close));
            }
        }
        return stop_;
    }
    std::size_t warmup_period() const { return 1; }

private:
    explicit StepTrailingStop(double step) : step_(step) {}

    // For a step below about 1e-300, (close ± s)/s can overflow to ±∞; the
    // formula is kept as it is there too.
    double step_below(double close) const { return std::floor((close - step_) / step_) * step_; }
    double step_above(double close) const { return std::ceil((close + step_) / step_) * step_; }

    double step_;
    bool started_ = false;
    bool long_ = true;
    double stop_ = 0.0;
};

Expected<StepTrailingStop, IndicatorError> StepTrailingStop::create(double step) {
    if (!(std::isfinite(step) && step > 0.0)) return unexpected(IndicatorError::zero_multiplier());
    return StepTrailingStop(step);
}

IndicatorRow step_trailing_stop_row() {
    return make_row<StepTrailingStop, InputKind::Close, ParamKind::F64>(
        "StepTrailingStop", {1},
        "stop on multiples of the step: floor((close − s)/s)·s long, ceil((close + s)/s)·s short, only tightening")
        .with_params({number_param("step", "step").above(0)})
        .with_warmup("1");
}

}  // namespace plenko

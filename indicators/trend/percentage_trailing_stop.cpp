// PercentageTrailingStop: offset = (|close|·percentage)/100; starts long at
// close − offset. Long: a close below the stop turns short at close + offset,
// else the stop is max(stop, close − offset). Short: a close above the stop
// turns long at close − offset, else min(stop, close + offset).

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class PercentageTrailingStop {
public:
    static Expected<PercentageTrailingStop, IndicatorError> create(double percentage);

    std::optional<double> update(double close) {
        const double offset = std::fabs(close) * percentage_ / 100.0;
        if (!started_) {
            started_ = true;
            stop_ = close - offset;
        } else if (long_) {
            if (close < stop_) {
                long_ = false;
                stop_ = close + offset;
            } else {
                stop_ = max_keeping_numbers(stop_, close - offset);
            }
        } else {
            if (close > stop_) {
                long_ = true;
                stop_ = close - offset;
            } else {
                stop_ = min_keeping_numbers(stop_, close + offset);
            }
        }
        return stop_;
    }
    std::size_t warmup_period() const { return 1; }

private:
    explicit PercentageTrailingStop(double percentage) : percentage_(percentage) {}

    double percentage_;
    bool started_ = false;
    bool long_ = true;
    double stop_ = 0.0;
};

Expected<PercentageTrailingStop, IndicatorError> PercentageTrailingStop::create(double percentage) {
    if (!(std::isfinite(percentage) && percentage > 0.0)) return unexpected(IndicatorError::zero_multiplier());
    return PercentageTrailingStop(percentage);
}

IndicatorRow percentage_trailing_stop_row() {
    return make_row<PercentageTrailingStop, InputKind::Close, ParamKind::F64>(
        "PercentageTrailingStop", {5},
        "stop (|close|·percentage)/100 from the close, only tightening, turning on a close beyond it")
        .with_params({number_param("percentage", "percentage").above(0)})
        .with_warmup("1");
}

}  // namespace plenko

// RollingMinMaxScaler: the close's position in the range of the last n closes, (x − min)/(max − min); 0.5 when
// max = min.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/sliding_extremes.hpp"

namespace plenko {

class RollingMinMaxScaler {
public:
    // check_period comes first, and then the period must also be at least 2.
    static Expected<RollingMinMaxScaler, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        // With a period of 1, every window would hold a single close with max equal to min, so the
        // result would always be 0.5.
        if (period < 2) return unexpected(IndicatorError::invalid_period("min-max scaler needs period >= 2"));
        return RollingMinMaxScaler(period);
    }

    std::optional<double> update(double close) {
        // The current close is part of the window, so the result always lies in [0, 1].
        closes_.push(close);
        if (!closes_.full()) return std::nullopt;
        const double highest = closes_.highest();
        const double lowest = closes_.lowest();
        // A flat window would otherwise divide by zero.
        if (highest == lowest) return 0.5;
        // For example, a window of 10, 12, 11 with the close at 11 gives (11 − 10)/(12 − 10) =
        // 0.5.
        return (close - lowest) / (highest - lowest);
    }
    // The first value is at bar n, once the window is full.
    std::size_t warmup_period() const { return closes_.length(); }

private:
    explicit RollingMinMaxScaler(std::size_t n) : closes_(n) {}
    SlidingExtremes closes_;
};

IndicatorRow rolling_min_max_scaler_row() {
    // at_least(2) repeats the period rule that create enforces.
    return make_row<RollingMinMaxScaler, InputKind::Close, ParamKind::Usize>(
        "RollingMinMaxScaler", {14}, "(x − min)/(max − min) over the last n closes; 0.5 when max = min")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

// VerticalHorizontalFilter: (highest − lowest of the last n + 1 closes) /
// Σ|close-to-close change| over the same span; 0 when every change is 0.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/sliding_extreme.hpp"
#include "indicators/trend/cores/window_sum.hpp"

namespace plenko {

class VerticalHorizontalFilter {
public:
    static Expected<VerticalHorizontalFilter, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close) {
        // The close is pushed as both values, so the bounds track the highest and lowest close.
        closes_.push(close, close);
        // The first close has no predecessor, so path_ gets one push fewer than closes_; with
        // windows of n + 1 and n, both fill on the same candle.
        if (has_previous_) path_.push(std::fabs(close - previous_));
        previous_ = close;
        has_previous_ = true;
        if (!closes_.full()) return std::nullopt;
        // The count of nonzero changes, not the float sum, decides a flat window, so it yields 0
        // instead of 0/0.
        if (path_.nonzero() == 0) return 0.0;
        // Example, n = 2, closes 10, 12, 11: changes 2 and 1 sum to 3, highest minus lowest is 12
        // − 10 = 2, value 2/3.
        return (closes_.max() - closes_.min()) / path_.sum();
    }
    // closes_ holds n + 1 values, so the first value comes on candle n + 1.
    std::size_t warmup_period() const { return closes_.length(); }

private:
    explicit VerticalHorizontalFilter(std::size_t n) : closes_(n + 1), path_(n) {}

    SlidingBounds closes_;  // highest and lowest of the last n + 1 closes
    WindowSum path_;  // the n changes between the n + 1 closes
    double previous_ = 0.0;
    bool has_previous_ = false;
};

Expected<VerticalHorizontalFilter, IndicatorError> VerticalHorizontalFilter::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return VerticalHorizontalFilter(period);
}

IndicatorRow vertical_horizontal_filter_row() {
    return make_row<VerticalHorizontalFilter, InputKind::Close, ParamKind::Usize>(
        "VerticalHorizontalFilter", {28},
        "(highest − lowest of the last n + 1 closes) / Σ|close change| over them; 0 when no close changed")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko

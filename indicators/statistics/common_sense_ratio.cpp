// Tail ratio times profit factor of the last n returns, Q(0.95)/|Q(0.05)| × G/L; 0 without
// losses or when Q(0.05) is 0.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sorted_quantiles.hpp"
#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// The SortedWindow keeps values both by arrival and in sorted order. Gains and losses are
// re-summed from the arrival order on each full bar, and the quantiles are read from the sorted
// view.
class CommonSenseRatio {
public:
    static Expected<CommonSenseRatio, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit CommonSenseRatio(std::size_t n);
    SortedWindow window_;
};

CommonSenseRatio::CommonSenseRatio(std::size_t n) : window_(n) {}

Expected<CommonSenseRatio, IndicatorError> CommonSenseRatio::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // A period of 1 passes check_period but is refused here.
    if (period < 2) return unexpected(IndicatorError::invalid_period("common sense ratio needs period >= 2"));
    return CommonSenseRatio(period);
}

std::optional<double> CommonSenseRatio::update(double close) {
    window_.update(close);
    if (!window_.full()) return std::nullopt;
    double gains = 0.0;
    double losses = 0.0;
    window_.arrivals().for_each([&](double x) {
        gains = gains + (x > 0.0 ? x : 0.0);
        // Each return feeds at most one sum, and zeros feed neither. losses accumulates
        // magnitudes, so it is never negative.
        losses = losses + (-x > 0.0 ? -x : 0.0);
    });
    const auto s = window_.sorted();
    const double left = quantile_of_sorted(s, 0.05);
    // With no negative returns, or a 5% quantile of exactly 0, the ratio would divide by zero, so
    // 0 is returned instead.
    if (losses <= 0.0 || left == 0.0) return 0.0;
    // Example: for Q(0.95) = 0.04, Q(0.05) = −0.02, gains 0.3 and losses 0.1, the result is 0.04 /
    // 0.02 × 0.3 / 0.1 = 6.
    return quantile_of_sorted(s, 0.95) / std::fabs(left) * gains / losses;
}

IndicatorRow common_sense_ratio_row() {
    return make_row<CommonSenseRatio, InputKind::Close, ParamKind::Usize>(
        "CommonSenseRatio", {20},
        "tail ratio times profit factor of the last n returns")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

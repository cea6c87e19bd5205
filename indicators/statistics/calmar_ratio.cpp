// Calmar ratio of the last n returns: their mean over the maximum drawdown of their compounded
// equity; 0 without drawdown.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/statistics/cores/drawdown_walks.hpp"
#include "indicators/statistics/cores/resummed_sum.hpp"

namespace plenko {

// ResummedSum supplies the window and a running sum, so the mean is O(1). The drawdown walk still
// visits all n returns on every full update.
class CalmarRatio {
public:
    static Expected<CalmarRatio, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return sums_.length(); }

private:
    explicit CalmarRatio(std::size_t n);
    ResummedSum sums_;
};

CalmarRatio::CalmarRatio(std::size_t n) : sums_(n) {}

Expected<CalmarRatio, IndicatorError> CalmarRatio::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // A period of 1 passes check_period but is refused here.
    if (period < 2) return unexpected(IndicatorError::invalid_period("calmar ratio needs period >= 2"));
    return CalmarRatio(period);
}

std::optional<double> CalmarRatio::update(double close) {
    sums_.push(close);
    if (!sums_.full()) return std::nullopt;
    double largest = 0.0;
    // The peak starts at 1 and only rises, and it is already raised to equity when passed. So the
    // divisor is at least 1 and dd is never negative.
    drawdown::compounded_walk(sums_.window(), [&](double equity, double peak) {
        // Example: for the returns 0.2, −0.1, 0.05, equity is 1.2, 1.08, 1.134 against peak 1.2.
        // That gives dd values 0, 0.1, 0.055, so largest is 0.1 and the result is the mean 0.05 /
        // 0.1 = 0.5.
        const double dd = (peak - equity) / peak;
        if (dd > largest) largest = dd;
    });
    // When equity never falls below its running peak, largest stays 0 and the result is 0 rather
    // than a division by zero.
    if (largest == 0.0) return 0.0;
    return sums_.mean() / largest;
}

IndicatorRow calmar_ratio_row() {
    return make_row<CalmarRatio, InputKind::Close, ParamKind::Usize>(
        "CalmarRatio", {20},
        "mean of the last n returns over the maximum drawdown of their compounded equity")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

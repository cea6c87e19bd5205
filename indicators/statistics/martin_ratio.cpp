// Mean return of the last n returns over the ulcer index (root mean square percentage drawdown)
// of their compounded equity; 0 without drawdown.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/statistics/cores/drawdown_walks.hpp"

namespace plenko {

// Keeps the last n returns and, on each full window, recomputes their mean and walks their
// compounded equity from scratch, so each bar costs O(n).
class MartinRatio {
public:
    static Expected<MartinRatio, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit MartinRatio(std::size_t n);
    RingWindow<double> ring_;
};

MartinRatio::MartinRatio(std::size_t n) : ring_(n) {}

Expected<MartinRatio, IndicatorError> MartinRatio::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("martin ratio needs period >= 2"));
    return MartinRatio(period);
}

std::optional<double> MartinRatio::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    const double n = static_cast<double>(ring_.length());
    double sum = 0.0;
    ring_.for_each([&](double x) { sum = sum + x; });
    const double mean = sum / n;
    double squares = 0.0;
    // For each point the walk reports, the equity and its running peak give a percentage drawdown
    // that is squared and summed.
    drawdown::compounded_walk(ring_, [&](double equity, double peak) {
        // E.g. peak 1.10 and equity 0.99 give 100 × 0.11 / 1.10 = 10 percent, adding 100 to
        // squares.
        const double percent = 100.0 * (peak - equity) / peak;
        squares = squares + percent * percent;
    });
    // Divides by the window length n, whatever number of points the walk reported.
    const double mean_square = squares / n;
    // The negated test also sends a NaN mean square to 0, the same answer as a window without
    // drawdown.
    if (!(mean_square > 0.0)) return 0.0;
    // The mean stays a plain fraction: it is not scaled by 100.
    return mean / std::sqrt(mean_square);
}

IndicatorRow martin_ratio_row() {
    return make_row<MartinRatio, InputKind::Close, ParamKind::Usize>(
        "MartinRatio", {20},
        "mean of the last n returns over the ulcer index of their compounded equity")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

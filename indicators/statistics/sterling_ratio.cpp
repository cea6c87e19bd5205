// Mean return of the last n returns over the average depth of the drawdown episodes of their
// compounded equity; 0 without episodes.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/statistics/cores/drawdown_walks.hpp"

namespace plenko {

// Keeps the last n returns in a RingWindow and, once it is full, rescans the window on every bar.
// A plain sum gives the mean. drawdown::compounded_episodes then reports each drawdown episode's
// depth through a callback, and those depths are averaged. The result is the mean over that
// average depth. It is 0 when no episode is reported or when the average is not positive. Only
// create builds one, and it requires a period of at least 2.
class SterlingRatio {
public:
    static Expected<SterlingRatio, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit SterlingRatio(std::size_t n);
    RingWindow<double> ring_;
};

SterlingRatio::SterlingRatio(std::size_t n) : ring_(n) {}

Expected<SterlingRatio, IndicatorError> SterlingRatio::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("sterling ratio needs period >= 2"));
    return SterlingRatio(period);
}

std::optional<double> SterlingRatio::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    double sum = 0.0;
    ring_.for_each([&](double x) { sum = sum + x; });
    const double mean = sum / static_cast<double>(ring_.length());
    double depth_sum = 0.0;
    std::size_t episodes = 0;
    // The callback runs once per reported episode. depth_sum and episodes are locals, so nothing
    // carries over from one bar to the next.
    drawdown::compounded_episodes(ring_, [&](double depth) {
        depth_sum = depth_sum + depth;
        ++episodes;
    });
    if (episodes == 0) return 0.0;
    const double average = depth_sum / static_cast<double>(episodes);
    // Written as a negated test so that a NaN average also yields 0 instead of propagating.
    if (!(average > 0.0)) return 0.0;
    return mean / average;
}

IndicatorRow sterling_ratio_row() {
    return make_row<SterlingRatio, InputKind::Close, ParamKind::Usize>(
        "SterlingRatio", {20},
        "mean of the last n returns over the average drawdown depth of their compounded equity")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

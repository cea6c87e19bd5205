// Mean depth of the drawdown episodes of the last n levels, the open one included; 0 without
// episodes.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/statistics/cores/drawdown_walks.hpp"

namespace plenko {

class AverageDrawdown {
public:
    static Expected<AverageDrawdown, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit AverageDrawdown(std::size_t n);
    // Holds the last n closes; the episodes are rebuilt from the whole window on every bar.
    RingWindow<double> ring_;
};

AverageDrawdown::AverageDrawdown(std::size_t n) : ring_(n) {}

Expected<AverageDrawdown, IndicatorError> AverageDrawdown::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return AverageDrawdown(period);
}

std::optional<double> AverageDrawdown::update(double close) {
    ring_.push(close);
    // There is no value until n closes have been seen.
    if (!ring_.full()) return std::nullopt;
    double depth_sum = 0.0;
    std::size_t episodes = 0;
    // The callback runs once per episode with its depth; both its sum and the count of episodes
    // are kept for the mean.
    drawdown::level_episodes(ring_, [&](double depth) {
        depth_sum = depth_sum + depth;
        ++episodes;
    });
    // A window with no episodes gives 0 instead of 0/0.
    if (episodes == 0) return 0.0;
    return depth_sum / static_cast<double>(episodes);
}

IndicatorRow average_drawdown_row() {
    // Defaults to a window of 20 closes, and the first value comes after n closes.
    return make_row<AverageDrawdown, InputKind::Close, ParamKind::Usize>(
        "AverageDrawdown", {20},
        "mean depth of the drawdown episodes of the last n levels")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

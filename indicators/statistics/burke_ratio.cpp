// Mean return of the last n returns over the root of the summed squared depths of the drawdown
// episodes of their compounded equity; 0 without episodes.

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

// Only the last n returns are stored. Each full update rescans the whole window twice, once for
// the sum and once for the drawdown episodes, so a bar costs O(n).
class BurkeRatio {
public:
    static Expected<BurkeRatio, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    // The warmup equals n, and update returns nullopt for the first n − 1 inputs.
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit BurkeRatio(std::size_t n);
    RingWindow<double> ring_;
};

BurkeRatio::BurkeRatio(std::size_t n) : ring_(n) {}

Expected<BurkeRatio, IndicatorError> BurkeRatio::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // A period of 1 passes check_period but is refused here, so a full window always holds at
    // least two returns.
    if (period < 2) return unexpected(IndicatorError::invalid_period("burke ratio needs period >= 2"));
    return BurkeRatio(period);
}

std::optional<double> BurkeRatio::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    double sum = 0.0;
    ring_.for_each([&](double x) { sum = sum + x; });
    const double mean = sum / static_cast<double>(ring_.length());
    double squares = 0.0;
    // Example: for the returns 0.2, −0.1, 0.05, equity runs 1.2, 1.08, 1.134. One episode opens at
    // peak 1.2 with trough 1.08 and is still open at the end, so its depth is 0.1 and squares is
    // 0.01. The mean is 0.05, so the result is 0.05 / 0.1 = 0.5.
    drawdown::compounded_episodes(ring_, [&](double depth) { squares = squares + depth * depth; });
    // A window whose equity never dips below its peak leaves squares at 0. The negated comparison
    // also sends a NaN sum to 0 rather than dividing by its root.
    if (!(squares > 0.0)) return 0.0;
    return mean / std::sqrt(squares);
}

IndicatorRow burke_ratio_row() {
    return make_row<BurkeRatio, InputKind::Close, ParamKind::Usize>(
        "BurkeRatio", {20},
        "mean of the last n returns over the root of the summed squared drawdown depths")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko

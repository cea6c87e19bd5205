// Average gain over average loss of the last n returns; 1 without gains or losses, +∞ with gains
// and no losses.

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/statistics/cores/win_loss_tally.hpp"

namespace plenko {

// Only the ring is stored. tally_wins_losses rescans all n returns on each full update.
class GainLossRatio {
public:
    static Expected<GainLossRatio, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit GainLossRatio(std::size_t n);
    RingWindow<double> ring_;
};

GainLossRatio::GainLossRatio(std::size_t n) : ring_(n) {}

Expected<GainLossRatio, IndicatorError> GainLossRatio::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // Any period that check_period accepts is taken, including 1.
    return GainLossRatio(period);
}

std::optional<double> GainLossRatio::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    // Zero returns count in neither tally, so wins + losses can be less than n.
    const auto [wins, losses, gain_sum, loss_sum] = tally_wins_losses(ring_);
    // With no losses, a window of only zeros gives 1 and any positive return gives +∞.
    if (losses == 0) return wins == 0 ? 1.0 : std::numeric_limits<double>::infinity();
    // Losses without any gains give a ratio of 0.
    const double average_gain = wins == 0 ? 0.0 : gain_sum / static_cast<double>(wins);
    // loss_sum is negative or zero, so fabs gives the loss magnitude. Example: for 0.02, 0.04,
    // −0.01, −0.03, 0, the average gain is 0.03 and the average loss is 0.02, so the result is
    // 1.5.
    return average_gain / (std::fabs(loss_sum) / static_cast<double>(losses));
}

IndicatorRow gain_loss_ratio_row() {
    return make_row<GainLossRatio, InputKind::Close, ParamKind::Usize>(
        "GainLossRatio", {20},
        "average gain over average loss of the last n returns")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

// Kelly fraction of the last n returns, W − (1 − W)/R with W the win fraction and R the average
// win over the average loss.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/statistics/cores/win_loss_tally.hpp"

namespace plenko {

// W divides the wins by the full window length, not by wins plus losses, and R is the average win
// over the average loss magnitude.
class KellyCriterion {
public:
    static Expected<KellyCriterion, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit KellyCriterion(std::size_t n);
    RingWindow<double> ring_;
};

KellyCriterion::KellyCriterion(std::size_t n) : ring_(n) {}

Expected<KellyCriterion, IndicatorError> KellyCriterion::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return KellyCriterion(period);
}

std::optional<double> KellyCriterion::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    const auto [wins, losses, gain_sum, loss_sum] = tally_wins_losses(ring_);
    const double win_fraction = static_cast<double>(wins) / static_cast<double>(ring_.length());
    // With no losses R is unbounded, so (1 − W)/R vanishes and the fraction is W alone.
    if (losses == 0) return win_fraction;
    // Losses but no wins: the average win would divide by zero, so −1 is reported instead.
    if (wins == 0) return -1.0;
    // fabs makes the average loss a magnitude whatever sign loss_sum carries; e.g. n = 5, three
    // wins summing 0.06 and two losses summing −0.02 give R = 0.02/0.01 = 2, W = 0.6 and a
    // fraction of 0.6 − 0.4/2 = 0.4.
    const double payoff = (gain_sum / static_cast<double>(wins)) / (std::fabs(loss_sum) / static_cast<double>(losses));
    return win_fraction - (1.0 - win_fraction) / payoff;
}

IndicatorRow kelly_criterion_row() {
    return make_row<KellyCriterion, InputKind::Close, ParamKind::Usize>(
        "KellyCriterion", {20},
        "Kelly fraction W - (1 - W) / R of the last n returns")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

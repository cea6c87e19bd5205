// Profit factor of the last n returns: the sum of the positive values over the magnitude of the
// sum of the negative ones; 1 when both are 0, +∞ without losses.

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// The input is treated as a return, not a price, and both sums are rebuilt over the whole window
// on each full update.
class ProfitFactor {
public:
    static Expected<ProfitFactor, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit ProfitFactor(std::size_t n);
    RingWindow<double> ring_;
};

ProfitFactor::ProfitFactor(std::size_t n) : ring_(n) {}

Expected<ProfitFactor, IndicatorError> ProfitFactor::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return ProfitFactor(period);
}

// Example with window {0.02, -0.01, 0.03, -0.02}: gains are 0.05, negatives are -0.03, losses are
// 0.03, and the result is about 1.667.
std::optional<double> ProfitFactor::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    double gains = 0.0;
    double negatives = 0.0;
    ring_.for_each([&](double x) {
        // Exact zeros fall into neither sum, so they change nothing except taking a slot in the
        // window.
        if (x > 0.0) gains = gains + x;
        else if (x < 0.0) negatives = negatives + x;
    });
    const double losses = std::fabs(negatives);
    // Any nonzero loss gives a finite ratio, and it is 0 when there are no gains.
    if (losses != 0.0) return gains / losses;
    // An all-zero window gives 1, and gains with no losses give positive infinity. Callers must
    // therefore accept non-finite output.
    return gains == 0.0 ? 1.0 : std::numeric_limits<double>::infinity();
}

IndicatorRow profit_factor_row() {
    return make_row<ProfitFactor, InputKind::Close, ParamKind::Usize>(
        "ProfitFactor", {20},
        "sum of positive returns over the magnitude of the negative ones, last n")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

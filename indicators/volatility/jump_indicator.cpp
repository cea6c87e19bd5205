// JumpIndicator: with μ and σ the mean and sample standard deviation (divisor
// n − 1) of the n log returns before the current one, z = r − μ gives +1 when
// z > threshold·σ, −1 when z < −threshold·σ, else 0; the current return then
// joins the window. Closes that are not above 0 are skipped.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/cores/log_returns.hpp"

namespace plenko {

class JumpIndicator {
public:
    static Expected<JumpIndicator, IndicatorError> create(std::size_t period, double threshold);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return sat_add(returns_.length(), 2); }

private:
    JumpIndicator(std::size_t n, double threshold) : returns_(n), threshold_(threshold) {}

    LogReturns feed_;
    ShiftedMoments<2> returns_;
    double threshold_;
};

Expected<JumpIndicator, IndicatorError> JumpIndicator::create(std::size_t period, double threshold) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("jump indicator needs period >= 2"));
    if (!std::isfinite(threshold) || !(threshold > 0.0)) {
        return unexpected(IndicatorError::invalid_parameter("jump indicator threshold must be finite and positive"));
    }
    return JumpIndicator(period, threshold);
}

std::optional<double> JumpIndicator::update(double close) {
    const auto r = feed_.update(close);
    if (!r) return std::nullopt;
    std::optional<double> out;
    if (returns_.full()) {
        const double z = *r - returns_.mean();
        const double bound = threshold_ * std::sqrt(returns_.sample_variance());
        out = z > bound ? 1.0 : z < -bound ? -1.0 : 0.0;
    }
    returns_.push(*r);
    return out;
}

IndicatorRow jump_indicator_row() {
    return make_row<JumpIndicator, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "JumpIndicator", {20, 3},
        "+1/-1 when the log return is beyond mean ± threshold·sample sigma of the n before it, else 0")
        .with_params({window_param("period", "n").at_least(2), number_param("threshold", "threshold").above(0)})
        .with_warmup("n + 2");
}

}  // namespace plenko

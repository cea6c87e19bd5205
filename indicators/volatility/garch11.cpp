// Garch11: σ² starts at the unconditional variance ω/(1 − α − β), yielded as
// √σ² on the first log return; each later return updates
// σ² = ω + α·r²_prev + β·σ²_prev with the previous bar's return. Closes that
// are not above 0 are skipped.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/cores/log_returns.hpp"

namespace plenko {

// Streaming GARCH(1,1) volatility fed one close at a time; started_ switches update from seeding
// the variance to running the recursion, and the value returned is σ, not σ².
class Garch11 {
public:
    static Expected<Garch11, IndicatorError> create(double omega, double alpha, double beta);

    std::optional<double> update(double close);
    // A log return needs two accepted closes, so the first value appears on the second of them.
    std::size_t warmup_period() const { return 2; }

private:
    Garch11(double omega, double alpha, double beta) : omega_(omega), alpha_(alpha), beta_(beta) {}

    LogReturns feed_;
    double omega_;
    double alpha_;
    double beta_;
    // False until the first return arrives; it decides whether variance_ is seeded or recursed.
    bool started_ = false;
    double variance_ = 0.0;
    // Holds the return of the previous accepted bar; it feeds the next update, one step late.
    double previous_return_ = 0.0;
};

Expected<Garch11, IndicatorError> Garch11::create(double omega, double alpha, double beta) {
    if (!std::isfinite(omega) || !std::isfinite(alpha) || !std::isfinite(beta)) {
        return unexpected(IndicatorError::invalid_parameter("GARCH(1,1) parameters must be finite"));
    }
    // A positive ω together with α + β < 1 keeps the seed ω/(1 − α − β) positive, so the square
    // root is real.
    if (omega <= 0.0) return unexpected(IndicatorError::invalid_parameter("GARCH(1,1) omega must be > 0"));
    if (alpha < 0.0 || beta < 0.0) {
        return unexpected(IndicatorError::invalid_parameter("GARCH(1,1) alpha and beta must be >= 0"));
    }
    // This keeps 1 − α − β above 0. With the defaults ω = 0.000002, α = 0.1, β = 0.85, the seed is
    // 0.000002/0.05 = 0.00004 and the first value is about 0.00632.
    if (alpha + beta >= 1.0) {
        return unexpected(
            IndicatorError::invalid_parameter("GARCH(1,1) requires alpha + beta < 1 (covariance stationarity)"));
    }
    return Garch11(omega, alpha, beta);
}

std::optional<double> Garch11::update(double close) {
    const auto r = feed_.update(close);
    // A skipped close leaves variance_, previous_return_ and started_ unchanged.
    if (!r) return std::nullopt;
    if (!started_) {
        // The first return does not enter the seed at all; it only becomes previous_return_ for
        // the next bar.
        variance_ = omega_ / (1.0 - alpha_ - beta_);
        started_ = true;
    } else {
        // Uses the previous return, not *r. Example: previous r = 0.01 and variance 0.00004 give
        // 0.000002 + 0.000010 + 0.000034 = 0.000046, so σ ≈ 0.00678.
        variance_ = omega_ + alpha_ * (previous_return_ * previous_return_) + beta_ * variance_;
    }
    // Stored only after the variance step, so the current return first shows up in the next bar's
    // variance.
    previous_return_ = *r;
    return std::sqrt(variance_);
}

IndicatorRow garch11_row() {
    return make_row<Garch11, InputKind::Close, ParamKind::F64, ParamKind::F64, ParamKind::F64>(
        "Garch11", {0.000002, 0.1, 0.85},
        "sqrt of GARCH(1,1) variance omega + alpha·r^2_prev + beta·var_prev, from omega/(1 - alpha - beta)")
        .with_params({number_param("omega", "omega").above(0),
                      number_param("alpha", "alpha").at_least(0).with_rule("alpha + beta below 1"),
                      number_param("beta", "beta").at_least(0).with_rule("alpha + beta below 1")})
        .with_warmup("2");
}

}  // namespace plenko

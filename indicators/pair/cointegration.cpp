// Cointegration: Engle–Granger over the last n pairs: the hedge ratio β of close on reference,
// the newest residual, and the augmented Dickey–Fuller statistic (p lagged changes, no
// constant) of the residuals; the value is the hedge ratio.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "indicators/blocks/co_moments.hpp"
#include "indicators/blocks/least_squares.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

// Each full window drives one pass: CoMoments gives the hedge ratio and intercept, the residual of
// every pair is rewritten oldest first, and a LeastSquares fit over those residuals yields the ADF
// statistic; the three results are cached in out_ for field_values.
class Cointegration {
public:
    static constexpr std::array<std::string_view, 3> field_names{"hedge_ratio", "spread", "adf_stat"};

    // Example: adf_lags 2 needs a period of at least 2·2 + 4 = 8; an overflowing 2·adf_lags or +4
    // leaves least empty and is refused the same way; system_fits then caps the adf_lags + 1
    // unknowns.
    static Expected<Cointegration, IndicatorError> create(std::size_t period, std::size_t adf_lags) {
        const auto twice = checked_mul(2, adf_lags);
        const auto least = twice ? checked_add(*twice, 4) : std::nullopt;
        if (!least || period < *least) {
            return unexpected(IndicatorError::invalid_period("cointegration needs period >= 2*adf_lags + 4"));
        }
        if (period > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
        if (auto ok = pair::system_fits(adf_lags + 1); !ok) return unexpected(ok.error());
        return Cointegration(period, adf_lags);
    }

    std::optional<double> update(double close, double reference) {
        moments_.push(close, reference);
        if (!moments_.full()) return std::nullopt;
        const double beta = moments_.beta();
        const double a = moments_.intercept(beta);
        const std::size_t n = moments_.length();
        // Buffers are sized on the first full window, since the length is fixed after that;
        // regressors, coefficients and unit share the fit's k = adf_lags + 1.
        if (residuals_.size() != n) {
            residuals_.resize(n);
            regressors_.resize(fit_.size());
            coefficients_.resize(fit_.size());
            unit_.resize(fit_.size());
        }
        std::size_t at = 0;
        moments_.window().for_each([&](const CoMoments::Pair& p) { residuals_[at++] = p.u - (beta * p.v + a); });
        // The returned value and field 0 are the same beta; field 1 is the residual of the pair
        // just pushed.
        out_ = {beta, residuals_[n - 1], adf_statistic()};
        return beta;
    }

    std::size_t warmup_period() const { return moments_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    Cointegration(std::size_t n, std::size_t p) : moments_(n), lags_(p), fit_(p + 1) {}

    // Regressors of observation t: e_(t−1), Δe_(t−1), …, Δe_(t−p).
    void regressors_at(std::size_t t) {
        const double* e = residuals_.data();
        // t must be at least p + 1 so that e[t − p − 1] exists; adf_statistic starts t at k = p +
        // 1.
        regressors_[0] = e[t - 1];
        for (std::size_t j = 1; j <= lags_; ++j) regressors_[j] = e[t - j] - e[t - j - 1];
    }

    double adf_statistic() {
        const double* e = residuals_.data();
        const std::size_t n = residuals_.size();
        const std::size_t k = fit_.size();
        fit_.clear();
        // Starting at t = k leaves the first k residuals as history only; example n 8, p 2 gives k
        // 3 and rows t = 3 … 7, five observations.
        for (std::size_t t = k; t < n; ++t) {
            regressors_at(t);
            fit_.add(regressors_.data(), e[t] - e[t - 1]);
        }
        // A singular system gives 0 rather than a statistic; the same holds when the unit column
        // cannot be solved or the variance scale is not positive.
        if (!fit_.solve(coefficients_.data())) return 0.0;
        double ssr = 0.0;
        for (std::size_t t = k; t < n; ++t) {
            regressors_at(t);
            const double r = (e[t] - e[t - 1]) - LeastSquares::fitted(regressors_.data(), coefficients_.data(), k);
            ssr = ssr + r * r;
        }
        // Residual variance over n − k rows less k unknowns; the period rule n ≥ 2p + 4 = 2k + 2
        // keeps the divisor at least 2.
        const double sigma2 = ssr / static_cast<double>((n - k) - k);
        if (!fit_.solve_unit(0, unit_.data())) return 0.0;
        const double scale = sigma2 * unit_[0];
        if (!(scale > 0.0)) return 0.0;
        // The t ratio of the coefficient on e_(t−1): its estimate over √(σ²·[(XᵀX)⁻¹]₀₀).
        return coefficients_[0] / std::sqrt(scale);
    }

    CoMoments moments_;
    std::size_t lags_;
    LeastSquares fit_;
    std::vector<double> residuals_;  // oldest first
    std::vector<double> regressors_;
    std::vector<double> coefficients_;
    std::vector<double> unit_;  // first column of (XᵀX)⁻¹
    // NaN until the first full window, so field_values reads as unset before then.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow cointegration_row() {
    return make_row<Cointegration, InputKind::Pair, ParamKind::Usize, ParamKind::Usize>(
               "Cointegration", {100, 2},
               "hedge ratio of close on reference over n pairs, the newest residual and the ADF statistic with p lags")
        .with_params({window_param("period", "n").at_least(6).with_rule("at least 2·ADF lags + 4"),
                      count_param("ADF lags", "p").at_most(4095).with_rule("at most (period − 4)/2")})
        .with_warmup("n");
}

}  // namespace plenko

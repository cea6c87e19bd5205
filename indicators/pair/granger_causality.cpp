// GrangerCausality: F statistic of whether L lagged references improve an L-lag autoregression
// of the close over the last n pairs, ((SSR_r − SSR_u)/L)/(SSR_u/((n − L) − (2L + 1))), at least 0;
// 0 when a fit is singular.

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "indicators/blocks/least_squares.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

// On each full window the pairs are copied oldest first into x_ and y_, then two least-squares
// fits regress x_t on its own lags (restricted) and on its own plus the reference's lags
// (unrestricted); their residual sums give the F value. Both fits share the regressor and
// coefficient buffers, which are sized for the larger fit.
class GrangerCausality {
public:
    // Example: lag 2 needs a period of at least 3·2 + 2 = 8; overflow in 3·lag or +2 is refused
    // the same way, then system_fits caps the unrestricted 2·lag + 1 unknowns.
    static Expected<GrangerCausality, IndicatorError> create(std::size_t period, std::size_t lag) {
        if (auto ok = pair::at_least(lag, 1, "granger causality needs lag >= 1"); !ok) return unexpected(ok.error());
        const auto thrice = checked_mul(3, lag);
        const auto least = thrice ? checked_add(*thrice, 2) : std::nullopt;
        if (!least || period < *least) {
            return unexpected(IndicatorError::invalid_period("granger causality needs period >= 3*lag + 2"));
        }
        if (period > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
        if (auto ok = pair::system_fits(2 * lag + 1); !ok) return unexpected(ok.error());
        return GrangerCausality(period, lag);
    }

    std::optional<double> update(double close, double reference) {
        window_.push(Point{close, reference});
        if (!window_.full()) return std::nullopt;
        const std::size_t n = window_.length();
        // Sized on the first full window; coefficients_ holds 2L + 1 slots, so the restricted
        // fit's L + 1 fit in its front.
        if (x_.size() != n) {
            x_.resize(n);
            y_.resize(n);
            regressors_.resize(unrestricted_.size());
            coefficients_.resize(unrestricted_.size());
        }
        std::size_t at = 0;
        window_.for_each([&](const Point& p) {
            x_[at] = p.x;
            y_[at] = p.y;
            ++at;
        });
        double ssr_r = 0.0;
        double ssr_u = 0.0;
        // Either fit being singular makes the whole value 0, before any division.
        if (!residual_sum(restricted_, ssr_r) || !residual_sum(unrestricted_, ssr_u)) return 0.0;
        const double lf = static_cast<double>(lag_);
        // Rows t = L … n − 1 number n − L, less 2L + 1 unknowns; the period rule n ≥ 3L + 2 keeps
        // this at least 1, e.g. n 8, L 2: (8 − 2) − 5 = 1.
        const double dof = static_cast<double>((n - lag_) - (2 * lag_ + 1));
        const double f = ((ssr_r - ssr_u) / lf) / (ssr_u / dof);
        // max(F, 0) with a NaN (0/0) read as 0; an exact unrestricted fit gives +∞.
        return f > 0.0 ? f : 0.0;
    }

    std::size_t warmup_period() const { return window_.length(); }

private:
    struct Point {
        double x;
        double y;
    };

    GrangerCausality(std::size_t n, std::size_t lag)
        : window_(n), lag_(lag), restricted_(lag + 1), unrestricted_(2 * lag + 1) {}

    // Regressors of row t: 1, x_(t−1) … x_(t−L), then (unrestricted) y_(t−1) … y_(t−L).
    void regressors_at(std::size_t t, std::size_t k) {
        regressors_[0] = 1.0;
        for (std::size_t j = 1; j <= lag_; ++j) regressors_[j] = x_[t - j];
        // k tells the fits apart: only the unrestricted one, with k = 2L + 1 > L + 1, gets the
        // reference lags in slots L + 1 … 2L.
        if (k > lag_ + 1) {
            for (std::size_t j = 1; j <= lag_; ++j) regressors_[lag_ + j] = y_[t - j];
        }
    }

    bool residual_sum(LeastSquares& fit, double& ssr) {
        const std::size_t k = fit.size();
        const std::size_t n = x_.size();
        fit.clear();
        // Rows start at t = L, so x_[t − L] and y_[t − L] stay in range.
        for (std::size_t t = lag_; t < n; ++t) {
            regressors_at(t, k);
            fit.add(regressors_.data(), x_[t]);
        }
        if (!fit.solve(coefficients_.data())) return false;
        ssr = 0.0;
        for (std::size_t t = lag_; t < n; ++t) {
            regressors_at(t, k);
            // Second pass over the same rows: the residuals use the coefficients just solved, so
            // the sum is this fit's own SSR.
            const double r = x_[t] - LeastSquares::fitted(regressors_.data(), coefficients_.data(), k);
            ssr = ssr + r * r;
        }
        return true;
    }

    RingWindow<Point> window_;
    std::size_t lag_;
    LeastSquares restricted_;
    LeastSquares unrestricted_;
    std::vector<double> x_;  // the window oldest first
    std::vector<double> y_;
    std::vector<double> regressors_;
    std::vector<double> coefficients_;
};

IndicatorRow granger_causality_row() {
    return make_row<GrangerCausality, InputKind::Pair, ParamKind::Usize, ParamKind::Usize>(
               "GrangerCausality", {100, 2},
               "F statistic of L lagged references added to an L-lag autoregression of the close over n pairs")
        .with_params({window_param("period", "n").at_least(5).with_rule("at least 3·lag + 2"),
                      count_param("lag", "L").at_most(2047).with_rule("at most (period − 2)/3")})
        .with_warmup("n");
}

}  // namespace plenko

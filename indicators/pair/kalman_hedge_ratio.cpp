// KalmanHedgeRatio: a two-state Kalman filter tracking close = hedge·reference + intercept,
// with process noise δ/(1 − δ) and observation variance R; the value is the hedge ratio.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class KalmanHedgeRatio {
public:
    static constexpr std::array<std::string_view, 3> field_names{"hedge_ratio", "intercept", "spread"};

    // delta must lie strictly inside (0, 1), so q = δ/(1 − δ) is positive and finite. For example,
    // 0.0001 gives q ≈ 0.00010001.
    static Expected<KalmanHedgeRatio, IndicatorError> create(double delta, double observation_var) {
        if (!(delta > 0.0 && delta < 1.0)) {
            return unexpected(IndicatorError::invalid_parameter("kalman hedge ratio needs delta in (0, 1)"));
        }
        if (!(observation_var > 0.0)) {
            return unexpected(IndicatorError::invalid_parameter("kalman hedge ratio needs observation_var > 0"));
        }
        return KalmanHedgeRatio(delta / (1.0 - delta), observation_var);
    }

    std::optional<double> update(double x, double y) {
        // The covariance starts at zero and gets no noise before the first pair. The first gains
        // are therefore 0, the state stays at (0, 0), and the first spread is just x. Noise is
        // added only to the diagonal.
        if (count_ > 0) {
            p00_ = p00_ + q_;
            p11_ = p11_ + q_;
        }
        // The prediction error before the update.
        const double e = x - (y * hedge_ + intercept_);
        // h = H·P with H = (y, 1), and s = H·P·Hᵀ + R is the variance of the prediction error.
        const double h0 = y * p00_ + p10_;
        const double h1 = y * p01_ + p11_;
        const double s = (h0 * y + h1) + r_;
        // The gain is k = P·Hᵀ/s. The covariance then loses the outer product k·h.
        const double k0 = (y * p00_ + p01_) / s;
        const double k1 = (y * p10_ + p11_) / s;
        hedge_ = hedge_ + k0 * e;
        intercept_ = intercept_ + k1 * e;
        p00_ = p00_ - k0 * h0;
        p01_ = p01_ - k0 * h1;
        p10_ = p10_ - k1 * h0;
        p11_ = p11_ - k1 * h1;
        ++count_;
        // spread is the error e, measured against the state from before this pair moved it.
        out_ = {hedge_, intercept_, e};
        return hedge_;
    }

    // A hedge ratio comes back from the first pair, even though that first value is still 0.
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    KalmanHedgeRatio(double q, double r) : q_(q), r_(r) {}

    double q_;
    double r_;
    double hedge_ = 0.0;
    double intercept_ = 0.0;
    double p00_ = 0.0;
    double p01_ = 0.0;
    double p10_ = 0.0;
    double p11_ = 0.0;
    std::size_t count_ = 0;
    // The fields read NaN until the first update.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

// The defaults are δ = 0.0001 and R = 1.
IndicatorRow kalman_hedge_ratio_row() {
    return make_row<KalmanHedgeRatio, InputKind::Pair, ParamKind::F64, ParamKind::F64>(
               "KalmanHedgeRatio", {0.0001, 1.0},
               "Kalman-filtered hedge ratio and intercept of close on reference (process noise δ/(1 − δ), observation "
               "variance R)")
        .with_params({number_param("delta", "δ").above(0).below(1), number_param("observation variance", "R").above(0)})
        .with_warmup("1");
}

}  // namespace plenko

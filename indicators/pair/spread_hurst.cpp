// SpreadHurst: Hurst exponent of the spread close − reference over the last n bars, half the
// least-squares slope of ln v(τ) on ln τ, v(τ) the mean squared τ-step change, τ = 1 … ⌊n/4⌋;
// clamped to [0, 1], 0.5 with fewer than two lags of positive v.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"
#include "indicators/pair/cores/spread_window.hpp"

namespace plenko {

class SpreadHurst {
public:
    static Expected<SpreadHurst, IndicatorError> create(std::size_t period) {
        // A period of at least 8 makes n/4 at least 2, so there are enough lags for a slope.
        if (auto ok = pair::at_least(period, 8, "spread Hurst needs period >= 8"); !ok) return unexpected(ok.error());
        return SpreadHurst(period);
    }

    std::optional<double> update(double close, double reference) {
        if (!spread_.push(close, reference)) return std::nullopt;
        const double* s = spread_.values();
        const std::size_t n = spread_.length();
        double sum_x = 0.0;
        double sum_y = 0.0;
        double sum_xy = 0.0;
        double sum_xx = 0.0;
        std::size_t points = 0;
        // Integer division caps the lags: n = 100 gives τ = 1 … 25, and n = 9 gives τ = 1 … 2.
        for (std::size_t tau = 1; tau <= n / 4; ++tau) {
            double squares = 0.0;
            for (std::size_t j = 0; j + tau < n; ++j) {
                const double d = s[j + tau] - s[j];
                squares = squares + d * d;
            }
            const double v = squares / static_cast<double>(n - tau);
            // Lags with zero or NaN mean squared change are skipped, because their logarithm would
            // be −∞ or NaN.
            if (!(v > 0.0)) continue;
            const double x = std::log(static_cast<double>(tau));
            const double y = std::log(v);
            sum_x = sum_x + x;
            sum_y = sum_y + y;
            sum_xy = sum_xy + x * y;
            sum_xx = sum_xx + x * x;
            ++points;
        }
        if (points < 2) return 0.5;
        const double count = static_cast<double>(points);
        // count·Σx² − (Σx)² is zero only when all x are equal, so this guards against rounding
        // rather than an expected case.
        const double den = count * sum_xx - sum_x * sum_x;
        if (!(den > 0.0)) return 0.5;
        // If v(τ) grows like τ^(2H), the log-log slope is 2H, so the slope is halved; a random
        // walk with v(τ) = τσ² has slope 1 and gives 0.5.
        const double h = 0.5 * ((count * sum_xy - sum_x * sum_y) / den);
        // Noisy slopes can go past the [0, 1] range, so the result is clamped.
        if (h > 1.0) return 1.0;
        if (h < 0.0) return 0.0;
        return h;
    }

    std::size_t warmup_period() const { return spread_.length(); }

private:
    explicit SpreadHurst(std::size_t n) : spread_(n) {}
    pair::SpreadWindow spread_;
};

IndicatorRow spread_hurst_row() {
    return make_row<SpreadHurst, InputKind::Pair, ParamKind::Usize>(
               "SpreadHurst", {100},
               "half the slope of ln mean squared τ-step change on ln τ of the spread close − reference over n bars")
        .with_params({window_param("period", "n").at_least(8)})
        .with_warmup("n");
}

}  // namespace plenko

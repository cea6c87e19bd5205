// ParkinsonVolatility: σ² = Σ ln(high/low)² / (4·ln 2·n) over the last n
// candles, yielded as √σ² · √periods · 100.

#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/cores/range_estimator.hpp"

namespace plenko {

// Supplies RangeEstimator with the per-candle squared log range and the step that turns the window
// sum into σ².
struct ParkinsonTerm {
    static double of(const Candle& c) {
        const double hl = std::log(c.high / c.low);
        // A flat candle (high equal to low) contributes 0.
        return hl * hl;
    }
    // Example: n = 20 and a sum of 0.0028 give 0.0028/55.45 ≈ 0.0000505, so σ ≈ 0.00711, and
    // ·√252·100 ≈ 11.28.
    static double variance(double sum, double n) { return sum / (4.0 * std::numbers::ln2 * n); }
};

class ParkinsonVolatility {
public:
    static Expected<ParkinsonVolatility, IndicatorError> create(std::size_t period, std::size_t periods_per_year);

    std::optional<double> update(const Candle& c) { return core_.update(c); }
    // The first value comes once the window holds n candles.
    std::size_t warmup_period() const { return core_.length(); }

private:
    ParkinsonVolatility(std::size_t n, std::size_t periods) : core_(n, periods) {}
    RangeEstimator<ParkinsonTerm> core_;
};

Expected<ParkinsonVolatility, IndicatorError> ParkinsonVolatility::create(std::size_t period,
                                                                          std::size_t periods_per_year) {
    // The period is checked before periods-per-year, so its error is reported first.
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (auto ok = check_periods_per_year(periods_per_year); !ok) return unexpected(ok.error());
    return ParkinsonVolatility(period, periods_per_year);
}

IndicatorRow parkinson_volatility_row() {
    return make_row<ParkinsonVolatility, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "ParkinsonVolatility", {20, 252},
        "sqrt(sum ln(high/low)^2 / (4 ln 2 · n)) · sqrt(periods) · 100")
        .with_params({window_param("period", "n"), count_param("periods per year")})
        .with_warmup("n");
}

}  // namespace plenko

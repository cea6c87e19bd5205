// GarmanKlassVolatility: σ² = mean over the last n candles of
// 0.5·ln(high/low)² − (2·ln 2 − 1)·ln(close/open)², yielded as
// √(max(σ², 0)) · √periods · 100.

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

// Supplies RangeEstimator with two pieces: the per-candle term and the step that turns the window
// sum into σ².
struct GarmanKlassTerm {
    static double of(const Candle& c) {
        // Needs positive high and low for the logarithm; a flat candle gives 0 here.
        const double hl = std::log(c.high / c.low);
        const double co = std::log(c.close / c.open);
        // The coefficient 2·ln 2 − 1 is about 0.386. Example: hl = co = 0.01 gives 0.5·0.0001 −
        // 0.386·0.0001 ≈ 0.0000114.
        return 0.5 * (hl * hl) - (2.0 * std::numbers::ln2 - 1.0) * (co * co);
    }
    // Plain mean over the window, with divisor n and not n − 1.
    static double variance(double sum, double n) { return sum / n; }
};

class GarmanKlassVolatility {
public:
    static Expected<GarmanKlassVolatility, IndicatorError> create(std::size_t period, std::size_t periods_per_year);

    std::optional<double> update(const Candle& c) { return core_.update(c); }
    // The first value comes once the window holds n candles, so warmup equals the window length.
    std::size_t warmup_period() const { return core_.length(); }

private:
    GarmanKlassVolatility(std::size_t n, std::size_t periods) : core_(n, periods) {}
    RangeEstimator<GarmanKlassTerm> core_;
};

Expected<GarmanKlassVolatility, IndicatorError> GarmanKlassVolatility::create(std::size_t period,
                                                                              std::size_t periods_per_year) {
    // Checked in this order, so a bad period is reported before a bad periods-per-year.
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (auto ok = check_periods_per_year(periods_per_year); !ok) return unexpected(ok.error());
    return GarmanKlassVolatility(period, periods_per_year);
}

IndicatorRow garman_klass_volatility_row() {
    return make_row<GarmanKlassVolatility, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "GarmanKlassVolatility", {20, 252},
        "sqrt(mean of 0.5 ln(h/l)^2 - (2 ln 2 - 1) ln(c/o)^2) · sqrt(periods) · 100")
        .with_params({window_param("period", "n"), count_param("periods per year")})
        .with_warmup("n");
}

}  // namespace plenko

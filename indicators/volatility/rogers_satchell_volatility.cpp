/*
 * Provides the factory and the registration row for RogersSatchellVolatility, whose per-candle
 * update is defined inline in its header and delegated to RangeEstimator.
 */
#include "indicators/volatility/rogers_satchell_volatility.hpp"

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

Expected<RogersSatchellVolatility, IndicatorError> RogersSatchellVolatility::create(std::size_t period,
                                                                                    std::size_t periods_per_year) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // The period is checked first, so when both arguments are invalid, the period error is the one
    // returned.
    if (auto ok = check_periods_per_year(periods_per_year); !ok) return unexpected(ok.error());
    return RogersSatchellVolatility(period, periods_per_year);
}

IndicatorRow rogers_satchell_volatility_row() {
    // Defaults are a 20-candle window and 252 periods per year; the first value arrives on candle
    // n.
    return make_row<RogersSatchellVolatility, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "RogersSatchellVolatility", {20, 252},
        "sqrt(mean of ln(h/c)ln(h/o) + ln(l/c)ln(l/o)) · sqrt(periods) · 100")
        .with_params({window_param("period", "n"), count_param("periods per year")})
        .with_warmup("n");
}

}  // namespace plenko

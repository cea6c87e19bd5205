// HistoricalVolatility: sample standard deviation (divisor n − 1) of the last
// n log returns, · √periods · 100. Closes that are not above 0 are skipped.

#include <cstddef>
#include <optional>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/cores/log_returns.hpp"
#include "indicators/volatility/cores/periods_per_year.hpp"

namespace plenko {

class HistoricalVolatility {
public:
    static Expected<HistoricalVolatility, IndicatorError> create(std::size_t period, std::size_t periods_per_year);

    std::optional<double> update(double close);
    // n returns need n + 1 accepted closes; sat_add is used so a huge n cannot wrap around.
    std::size_t warmup_period() const { return sat_add(returns_.length(), 1); }

private:
    // feed_ is default-constructed; only the return window and the annualisation take parameters.
    HistoricalVolatility(std::size_t n, std::size_t periods) : returns_(n), annual_(periods) {}

    LogReturns feed_;
    ShiftedMoments<2> returns_;
    Annualisation annual_;
};

Expected<HistoricalVolatility, IndicatorError> HistoricalVolatility::create(std::size_t period,
                                                                            std::size_t periods_per_year) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // With a single return the n − 1 divisor of the sample variance would be 0, so at least 2 are
    // required.
    if (period < 2) return unexpected(IndicatorError::invalid_period("historical volatility period must be >= 2"));
    if (auto ok = check_periods_per_year(periods_per_year); !ok) return unexpected(ok.error());
    return HistoricalVolatility(period, periods_per_year);
}

std::optional<double> HistoricalVolatility::update(double close) {
    const auto r = feed_.update(close);
    // A skipped close pushes nothing, so warmup counts only closes above 0.
    if (!r) return std::nullopt;
    returns_.push(*r);
    // No value until the window holds n returns.
    if (!returns_.full()) return std::nullopt;
    // Example: a sample variance of 0.0001 gives σ = 0.01, then 0.01·√252·100 ≈ 15.87.
    return annual_.of_variance(returns_.sample_variance());
}

IndicatorRow historical_volatility_row() {
    return make_row<HistoricalVolatility, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "HistoricalVolatility", {20, 252},
        "sample sigma of the last n log returns · sqrt(periods) · 100")
        .with_params({window_param("period", "n").at_least(2), count_param("periods per year")})
        .with_warmup("n + 1");
}

}  // namespace plenko

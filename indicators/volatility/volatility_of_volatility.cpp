// VolatilityOfVolatility, published definition: the population sigma, over the outer length, of the rolling population sigma of log returns.
//
// VolatilityOfVolatility: population standard deviation over the outer length
// of the rolling population standard deviation of log returns over the
// volatility length; not annualised. Closes that are not above 0 are skipped.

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

class VolatilityOfVolatility {
public:
    static Expected<VolatilityOfVolatility, IndicatorError> create(std::size_t volatility_length,
                                                                   std::size_t outer_length);

    std::optional<double> update(double close);
    // Returns start at the second close, the first volatility at close
    // vol + 1, the first full outer window outer − 1 closes later.
    std::size_t warmup_period() const { return sat_add(returns_.length(), volatilities_.length()); }

private:
    VolatilityOfVolatility(std::size_t v, std::size_t o) : returns_(v), volatilities_(o) {}

    LogReturns feed_;
    ShiftedMoments<2> returns_;
    ShiftedMoments<2> volatilities_;
};

Expected<VolatilityOfVolatility, IndicatorError> VolatilityOfVolatility::create(std::size_t volatility_length,
                                                                                std::size_t outer_length) {
    if (auto ok = check_period(volatility_length); !ok) return unexpected(ok.error());
    if (auto ok = check_period(outer_length); !ok) return unexpected(ok.error());
    if (volatility_length < 2 || outer_length < 2) {
        return unexpected(IndicatorError::invalid_period("vol-of-vol windows must both be >= 2"));
    }
    return VolatilityOfVolatility(volatility_length, outer_length);
}

std::optional<double> VolatilityOfVolatility::update(double close) {
    const auto r = feed_.update(close);
    if (!r) return std::nullopt;
    returns_.push(*r);
    if (!returns_.full()) return std::nullopt;
    volatilities_.push(returns_.std_dev());
    if (!volatilities_.full()) return std::nullopt;
    return volatilities_.std_dev();
}

IndicatorRow volatility_of_volatility_row() {
    return make_row<VolatilityOfVolatility, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "VolatilityOfVolatility", {20, 20},
        "population sigma over the outer length of the population sigma of log returns over the volatility length")
        .with_params({window_param("volatility length", "v").at_least(2),
                      window_param("outer length", "o").at_least(2)})
        .with_warmup("v + o");
}

}  // namespace plenko

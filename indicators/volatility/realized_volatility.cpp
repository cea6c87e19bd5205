// RealizedVolatility: √(Σ r²) over the last n log returns (running sum,
// re-summed periodically), not annualised. Closes that are not above 0 are
// skipped.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/cores/log_returns.hpp"

namespace plenko {

class RealizedVolatility {
public:
    static Expected<RealizedVolatility, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return sat_add(squares_.length(), 1); }

private:
    explicit RealizedVolatility(std::size_t n) : squares_(n) {}

    LogReturns feed_;
    SimpleAverage squares_;  // used for its ring and running sum
};

Expected<RealizedVolatility, IndicatorError> RealizedVolatility::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return RealizedVolatility(period);
}

std::optional<double> RealizedVolatility::update(double close) {
    const auto r = feed_.update(close);
    if (!r) return std::nullopt;
    squares_.update(*r * *r);
    if (!squares_.full()) return std::nullopt;
    // The running sum can dip below 0 by rounding once large squares leave.
    const double sum = squares_.sum();
    return sum > 0.0 ? std::sqrt(sum) : 0.0;
}

IndicatorRow realized_volatility_row() {
    return make_row<RealizedVolatility, InputKind::Close, ParamKind::Usize>(
        "RealizedVolatility", {20},
        "sqrt of the sum of the last n squared log returns")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko

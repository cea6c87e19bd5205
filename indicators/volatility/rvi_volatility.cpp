/*
 * Implements the relative volatility index. Each close updates a rolling standard deviation of the
 * last n closes and is compared with the previous close; that deviation then goes into the up or
 * the down exponential average, and the result is up's share of the two.
 */
#include "indicators/volatility/rvi_volatility.hpp"

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

Expected<RviVolatility, IndicatorError> RviVolatility::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("RVI period must be >= 2"));
    return RviVolatility(period);
}

std::optional<double> RviVolatility::update(double close) {
    // Both values are read before being overwritten, so the comparison below sees the prior bar,
    // while this close becomes the previous close for the next bar.
    const bool compared = has_previous_;
    const double previous = previous_;
    has_previous_ = true;
    previous_ = close;
    closes_.push(close);
    // n >= 2, so a full window always has a previous close.
    if (!closes_.full() || !compared) return std::nullopt;
    const double sd = closes_.std_dev();
    // An unchanged close feeds 0 to both averages.
    const auto up = up_.update(close > previous ? sd : 0.0);
    const auto down = down_.update(close < previous ? sd : 0.0);
    // The averages start yielding only after n inputs of their own, which begin at close n; for n
    // = 10, the first value arrives on close 19.
    if (!up || !down) return std::nullopt;
    const double total = *up + *down;
    // Both averages can be 0 only when every fed deviation was 0. Returning 50 avoids dividing by
    // zero.
    if (total == 0.0) return 50.0;
    return 100.0 * *up / total;
}

IndicatorRow rvi_volatility_row() {
    return make_row<RviVolatility, InputKind::Close, ParamKind::Usize>(
        "RviVolatility", {10},
        "relative volatility index: 100·EMA(up sigma)/(EMA(up) + EMA(down)) of the n-close sigma; 50 when both are 0")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("2n − 1");
}

}  // namespace plenko

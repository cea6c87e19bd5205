/*
 * Validates the period and builds Sma's factory row, with a default period of 20 and a warmup of
 * n; the running-average work lives in SimpleAverage, which the class in its header wraps.
 */
#include "indicators/moving_averages/sma.hpp"

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

Expected<Sma, IndicatorError> Sma::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Sma(period);
}

IndicatorRow sma_row() {
    return make_row<Sma, InputKind::Close, ParamKind::Usize>(
        "Sma", {20},
        "plain mean of the last n closes")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

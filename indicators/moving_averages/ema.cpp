/*
 * Supplies the checked factory and registry row for Ema; create rejects a bad period before
 * building the ExponentialAverage core, whose length n is also the warm-up.
 */
#include "indicators/moving_averages/ema.hpp"

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

Expected<Ema, IndicatorError> Ema::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Ema(period);
}

IndicatorRow ema_row() {
    return make_row<Ema, InputKind::Close, ParamKind::Usize>(
        "Ema", {20},
        "exponential average, alpha 2/(n+1), seeded with the mean of the first n closes")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

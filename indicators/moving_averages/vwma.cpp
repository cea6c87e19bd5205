/*
 * Validates the Vwma period through check_period before the window is built, and registers the
 * indicator as reading candle input with volume, one window parameter n and a warmup of n bars.
 */
#include "indicators/moving_averages/vwma.hpp"

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

Expected<Vwma, IndicatorError> Vwma::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Vwma(period);
}

IndicatorRow vwma_row() {
    return make_row<Vwma, InputKind::Candle, ParamKind::Usize>(
        "Vwma", {20},
        "volume-weighted mean of the last n closes (plain mean without volume)")
        .with_params({window_param("period", "n")})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko

/*
 * Validates the Bollinger period and registers the BollingerBands row with its period and
 * multiplier, defaulting to 20 and 2. The band arithmetic and the batch path live inline in the
 * class header.
 */
#include "indicators/volatility/bollinger_bands.hpp"

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

Expected<BollingerBands, IndicatorError> BollingerBands::create(std::size_t period, double k) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return BollingerBands(period, k);
}

IndicatorRow bollinger_bands_row() {
    return make_row<BollingerBands, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "BollingerBands", {20, 2},
        "mean ± k·population sigma of the last n closes")
        .with_params({window_param("period", "n"), number_param("multiplier", "k")})
        .with_warmup("n");
}

}  // namespace plenko

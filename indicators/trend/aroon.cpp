// Aroon: positions of the highest high and lowest low among the last n + 1
// candles (latest tie wins), as up = (100·position)/n and down likewise.

#include <cstddef>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/aroon.hpp"

namespace plenko {

Expected<Aroon, IndicatorError> Aroon::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Aroon(period);
}

IndicatorRow aroon_row() {
    return make_row<Aroon, InputKind::Candle, ParamKind::Usize>(
        "Aroon", {14},
        "positions of the highest high and lowest low of the last n + 1 candles (latest tie wins) as "
        "(100·position)/n")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko

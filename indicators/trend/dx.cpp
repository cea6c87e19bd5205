// Dx: DX = (100·|+DI − −DI|)/(+DI + −DI), 0 when the sum is 0

#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/directional_movement.hpp"

namespace plenko {

using Dx = DirectionalReading<DirectionalField::Dx>;

IndicatorRow dx_row() {
    return make_row<Dx, InputKind::Candle, ParamKind::Usize>("Dx", {14},
                                                             "DX = (100·|+DI − −DI|)/(+DI + −DI), 0 when the sum is 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko

// MinusDi: −DI = (100·S(−DM))/S(TR) over Wilder's running sums, 0 when S(TR) is 0

#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/directional_movement.hpp"

namespace plenko {

using MinusDi = DirectionalReading<DirectionalField::MinusDi>;

IndicatorRow minus_di_row() {
    return make_row<MinusDi, InputKind::Candle, ParamKind::Usize>(
               "MinusDi", {14}, "−DI = (100·S(−DM))/S(TR) over Wilder's running sums, 0 when S(TR) is 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko

// MinusDm: Wilder's smoothed −DM: the sum of the first n −DM, then S − S/n + DM (first value at bar n + 1)

#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/directional_movement.hpp"

namespace plenko {

using MinusDm = DirectionalReading<DirectionalField::MinusDm>;

IndicatorRow minus_dm_row() {
    return make_row<MinusDm, InputKind::Candle, ParamKind::Usize>(
               "MinusDm", {14},
               "Wilder's smoothed −DM: the sum of the first n −DM, then S − S/n + DM (first value at bar n + 1)")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko

// Alligator: Wilder-smoothed averages of the high–low midpoint over the jaw,
// teeth and lips lengths, with no forward shift.

#include <cstddef>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/alligator.hpp"

namespace plenko {

Expected<Alligator, IndicatorError> Alligator::create(std::size_t jaw, std::size_t teeth, std::size_t lips) {
    if (auto ok = check_period(jaw); !ok) return unexpected(ok.error());
    if (auto ok = check_period(teeth); !ok) return unexpected(ok.error());
    if (auto ok = check_period(lips); !ok) return unexpected(ok.error());
    return Alligator(jaw, teeth, lips);
}

IndicatorRow alligator_row() {
    return make_row<Alligator, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "Alligator", {13, 8, 5},
        "Smma of the high–low midpoint over the jaw, teeth and lips lengths (no forward shift)")
        .with_params({window_param("jaw", "jaw"), window_param("teeth", "teeth"), window_param("lips", "lips")})
        .with_warmup("max(jaw, teeth, lips)");
}

}  // namespace plenko

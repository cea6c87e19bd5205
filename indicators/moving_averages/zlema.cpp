#include "indicators/moving_averages/zlema.hpp"

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

Expected<Zlema, IndicatorError> Zlema::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Zlema(period);
}

// L bars fill the lag ring before the EMA sees its first input.
std::size_t Zlema::warmup_period() const { return sat_add(ema_.length(), lagged_.length() - 1); }

IndicatorRow zlema_row() {
    return make_row<Zlema, InputKind::Close, ParamKind::Usize>(
        "Zlema", {20},
        "zero-lag EMA: EMA(n) of 2·x − x[t − (n−1)/2]")
        .with_params({window_param("period", "n")})
        .with_warmup("n + ⌊(n − 1)/2⌋");
}

}  // namespace plenko

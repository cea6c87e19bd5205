// Dpo: detrended price oscillator, the close k = ⌊n/2⌋ + 1 bars back minus the SMA_n of the closes.

#include <algorithm>
#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/rate_of_change.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

class Dpo {
public:
    static Expected<Dpo, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Dpo(period);
    }

    // Both blocks take the close on every bar before either result is tested, so neither falls
    // behind while the other warms up.
    std::optional<double> update(double close) {
        const Maybe old = maybe(shifted_.update(close));
        const Maybe mean = average_.update(close);
        // A value comes only on bars where both the lagged close and the full window exist.
        if (!old.has || !mean.has) return std::nullopt;
        return old.value - mean.value;
    }
    // Matches the row's max(n, ⌊n/2⌋ + 2): n = 20 gives max(20, 12) = 20, while n = 1 gives a lag
    // of 1 and so max(1, 2) = 2.
    std::size_t warmup_period() const { return std::max(average_.length(), sat_add(shifted_.lag(), 1)); }

private:
    // Integer division: n = 20 gives a lag of 11, and n = 5 gives 3.
    explicit Dpo(std::size_t n) : shifted_(n / 2 + 1), average_(n) {}

    LaggedClose shifted_;  // the close ⌊n/2⌋ + 1 bars back
    WindowSum average_;
};

IndicatorRow dpo_row() {
    return make_row<Dpo, InputKind::Close, ParamKind::Usize>(
        "Dpo", {20}, "detrended price oscillator: close ⌊n/2⌋ + 1 bars back − SMA(n)")
        .with_params({window_param("period", "n")})
        .with_warmup("max(n, ⌊n/2⌋ + 2)");
}

}  // namespace plenko

// Rmi: relative momentum index, the relative strength of the changes over m bars, x − (close m bars back),
// Wilder-smoothed over n: 100·U/(U + D); 50 when both are 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/relative_strength.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/periods.hpp"

namespace plenko {

class Rmi {
public:
    static Expected<Rmi, IndicatorError> create(std::size_t period, std::size_t momentum_length) {
        if (auto ok = check_periods({period, momentum_length}); !ok) return unexpected(ok.error());
        return Rmi(period, momentum_length);
    }

    std::optional<double> update(double close) {
        closes_.push(close);
        if (!closes_.full()) return std::nullopt;
        return strength_.add_change(close - closes_.oldest());
    }
    // m closes fill the ring, then n changes seed the averages.
    std::size_t warmup_period() const { return sat_add(strength_.length(), closes_.length() - 1); }

private:
    Rmi(std::size_t n, std::size_t m) : closes_(m + 1), strength_(n) {}

    RingWindow<double> closes_;  // the current close and the m before it
    RelativeStrength strength_;
};

IndicatorRow rmi_row() {
    return make_row<Rmi, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "Rmi", {14, 5}, "relative momentum: Wilder RSI(n) of the changes over m bars, x − x[t − m]")
        .with_params({window_param("period", "n"), window_param("momentum length", "m")})
        .with_warmup("n + m");
}

}  // namespace plenko

// Rsi: Wilder's relative strength index, 100·(G/(G + L)) of the Wilder-smoothed gains and losses over n changes; 50 when both are 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/relative_strength.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Rsi holds no state of its own: each close goes straight to the RelativeStrength block, and Rsi
// adds only the period check in create and the warmup count.
class Rsi {
public:
    static Expected<Rsi, IndicatorError> create(std::size_t period) {
        // An invalid period never reaches the private constructor; the error from check_period is
        // passed back unchanged.
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Rsi(period);
    }

    std::optional<double> update(double close) { return strength_.update(close); }
    // The warmup is one more than the block's length because n changes need n + 1 closes, so the
    // default n = 14 gives 15, matching the row's "n + 1".
    std::size_t warmup_period() const { return sat_add(strength_.length(), 1); }

private:
    explicit Rsi(std::size_t n) : strength_(n) {}
    RelativeStrength strength_;
};

// The warmup text given here must agree with warmup_period, and 14 is the default period.
IndicatorRow rsi_row() {
    return make_row<Rsi, InputKind::Close, ParamKind::Usize>(
        "Rsi", {14}, "Wilder's RSI: 100·G/(G + L) of the Wilder-smoothed gains and losses over n changes; 50 when flat")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko

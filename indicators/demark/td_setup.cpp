// TdSetup: the DeMark setup count. Each close is compared with the close a
// bars earlier: +B (the buy count, up to L) after a lower close, −S (the
// sell count) after a higher close, 0 after an equal close, which clears
// both.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/demark/cores/setup_counter.hpp"

namespace plenko {

class TdSetup {
public:
    // The lookback and length take any positive count; the ring grows with
    // the candles, so a huge lookback simply never fills.
    static Expected<TdSetup, IndicatorError> create(std::size_t lookback, std::size_t length) {
        if (lookback == 0 || length == 0) return unexpected(IndicatorError::zero_period());
        return TdSetup(lookback, length);
    }

    std::optional<double> update(const Candle& c) {
        closes_.push(c.close);
        if (!closes_.full()) return std::nullopt;
        setup_.step(c.close, closes_.oldest());
        return setup_.signed_count();
    }
    std::size_t warmup_period() const { return closes_.length(); }

private:
    TdSetup(std::size_t lookback, std::size_t length) : closes_(sat_add(lookback, 1)), setup_(length) {}

    RingWindow<double> closes_;  // a + 1 closes, the current one newest
    SetupCounter setup_;
};

IndicatorRow td_setup_row() {
    return make_row<TdSetup, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "TdSetup", {4, 9},
        "DeMark setup: +count of closes below the close a bars back, -count above, 0 on equal; saturates at L")
        .with_params({count_param("setup lookback", "a"), count_param("setup length", "L")})
        .with_warmup("a + 1");
}

}  // namespace plenko

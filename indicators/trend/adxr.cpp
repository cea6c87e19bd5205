// Adxr: the overflow-safe midpoint of the current ADX and the ADX n − 1 bars
// earlier (first value at bar 3n − 1).

#include <cstddef>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/wilder_smoothing.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/directional_movement.hpp"

namespace plenko {

// Adxr runs the same DX to ADX chain as Adx, then keeps the last n ADX values so the one from n −
// 1 bars back is at hand.
class Adxr {
public:
    static Expected<Adxr, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        if (!dm_.update(c)) return std::nullopt;
        const auto adx = adx_.update(dm_.dx());
        if (!adx) return std::nullopt;
        recent_.push(*adx);  // the oldest of n is the ADX n − 1 bars back
        if (!recent_.full()) return std::nullopt;
        // Take n = 14: the first ADX arrives at bar 28, the ring fills at bar 41 (3n − 1), and its
        // oldest entry is the ADX from bar 28, which is 13 bars back.
        return safe_midpoint(*adx, recent_.oldest());
    }
    // Saturating multiply and subtract keep 3n − 1 from wrapping for a huge n.
    std::size_t warmup_period() const { return sat_sub(sat_mul(3, dm_.length()), 1); }

private:
    explicit Adxr(std::size_t n) : dm_(n), adx_(n), recent_(n) {}

    DirectionalMovement dm_;
    WilderSmoothing adx_;
    RingWindow<double> recent_;
};

Expected<Adxr, IndicatorError> Adxr::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Adxr(period);
}

IndicatorRow adxr_row() {
    return make_row<Adxr, InputKind::Candle, ParamKind::Usize>(
        "Adxr", {14},
        "midpoint of the current ADX and the ADX n − 1 bars earlier")
        .with_params({window_param("period", "n")})
        .with_warmup("3n − 1");
}

}  // namespace plenko

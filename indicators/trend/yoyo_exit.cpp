// YoyoExit: close − multiplier·ATR on every bar; the exit moves with the
// close (no ratchet, no side).

#include <cstddef>
#include <optional>

#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Has no side and no ratchet: each value depends only on the current close and the ATR, so the
// exit can fall as well as rise.
class YoyoExit {
public:
    static Expected<YoyoExit, IndicatorError> create(std::size_t period, double multiplier);

    std::optional<double> update(const Candle& c) {
        const auto atr = atr_.update(c);
        // Nothing is yielded until the ATR is ready.
        if (!atr) return std::nullopt;
        // Example: close 100, ATR 2.5, multiplier 2 gives an exit of 100 − 5 = 95.
        return c.close - multiplier_ * *atr;
    }
    // The first value comes on the candle where the ATR first yields.
    std::size_t warmup_period() const { return atr_.length(); }

private:
    YoyoExit(std::size_t n, double multiplier) : atr_(n), multiplier_(multiplier) {}

    WilderAtr atr_;
    double multiplier_;
};

Expected<YoyoExit, IndicatorError> YoyoExit::create(std::size_t period, double multiplier) {
    // Only the period is validated here; the multiplier is stored as given.
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return YoyoExit(period, multiplier);
}

IndicatorRow yoyo_exit_row() {
    return make_row<YoyoExit, InputKind::Candle, ParamKind::Usize, ParamKind::F64>(
        "YoyoExit", {14, 2},
        "close − multiplier·ATR on every bar")
        .with_params({window_param("period", "n"), number_param("multiplier", "multiplier")})
        .with_warmup("n");
}

}  // namespace plenko

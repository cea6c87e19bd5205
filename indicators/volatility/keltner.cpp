// Keltner: middle = exponential average of the close over the EMA length
// (seeded with the plain mean of its first closes); upper/lower = middle ±
// k·ATR over the ATR length (Wilder's smoothing). First value once both have
// one.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Keltner {
public:
    // Fixes the order of out_: index 0 is upper, 1 is middle, 2 is lower.
    static constexpr std::array<std::string_view, 3> field_names{"upper", "middle", "lower"};

    static Expected<Keltner, IndicatorError> create(std::size_t ema_length, std::size_t atr_length, double k);

    std::optional<double> update(const Candle& c) {
        // Both averages are fed on every candle before the readiness check. Returning early after
        // the EMA would starve the ATR of candles while it warms up.
        const auto middle = ema_.update(c.close);
        const auto atr = atr_.update(c);
        // Stays empty until both the EMA and the ATR are ready, which takes max(ema length, atr
        // length) candles.
        if (!middle || !atr) return std::nullopt;
        // k is not range-checked here. k = 0 collapses all three bands onto the middle, and a
        // negative k puts upper below lower.
        const double width = k_ * *atr;
        // out_ keeps the last bands, so field_values stays at NaN until the first value is
        // produced.
        out_ = {*middle + width, *middle, *middle - width};
        return out_[0];
    }
    // Each block needs its own length of candles, so the channel waits for the slower of the two.
    std::size_t warmup_period() const { return std::max(ema_.length(), atr_.length()); }
    std::span<const double> field_values() const { return out_; }

private:
    Keltner(std::size_t ema_length, std::size_t atr_length, double k) : ema_(ema_length), atr_(atr_length), k_(k) {}

    ExponentialAverage ema_;
    WilderAtr atr_;
    double k_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<Keltner, IndicatorError> Keltner::create(std::size_t ema_length, std::size_t atr_length, double k) {
    // Both lengths go through the same check; k is passed through as given.
    if (auto ok = check_period(ema_length); !ok) return unexpected(ok.error());
    if (auto ok = check_period(atr_length); !ok) return unexpected(ok.error());
    return Keltner(ema_length, atr_length, k);
}

IndicatorRow keltner_row() {
    return make_row<Keltner, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::F64>(
        "Keltner", {20, 10, 2},
        "EMA of the close ± k·ATR (Wilder) over their own lengths")
        .with_params({window_param("EMA length", "e"),
                      window_param("ATR length", "a"),
                      number_param("multiplier", "k")})
        .with_warmup("max(e, a)");
}

}  // namespace plenko

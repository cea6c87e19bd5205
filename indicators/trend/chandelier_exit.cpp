// ChandelierExit: long_stop = highest high of the last n − multiplier·ATR,
// short_stop = lowest low of the last n + multiplier·ATR.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/sliding_extreme.hpp"

namespace plenko {

// ChandelierExit combines one n-candle high and low window with an n-bar ATR. Both stops come from
// the same distance.
class ChandelierExit {
public:
    static constexpr std::array<std::string_view, 2> field_names{"long_stop", "short_stop"};

    static Expected<ChandelierExit, IndicatorError> create(std::size_t period, double multiplier);

    std::optional<double> update(const Candle& c) {
        // The window is pushed before the ATR check, so it is full on the first bar the ATR is
        // ready.
        extremes_.push(c.high, c.low);
        const auto atr = atr_.update(c);
        if (!atr) return std::nullopt;
        const double distance = multiplier_ * *atr;
        // With a highest high of 110, a lowest low of 95, multiplier 3 and ATR 2, long_stop is 104
        // and short_stop is 101.
        out_ = {extremes_.max() - distance, extremes_.min() + distance};
        return out_[0];
    }
    // The window and the ATR share n, so the ATR length alone sets the warmup.
    std::size_t warmup_period() const { return atr_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    ChandelierExit(std::size_t n, double multiplier) : extremes_(n), atr_(n), multiplier_(multiplier) {}

    SlidingBounds extremes_;  // highest high and lowest low
    WilderAtr atr_;
    double multiplier_;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<ChandelierExit, IndicatorError> ChandelierExit::create(std::size_t period, double multiplier) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return ChandelierExit(period, multiplier);
}

IndicatorRow chandelier_exit_row() {
    return make_row<ChandelierExit, InputKind::Candle, ParamKind::Usize, ParamKind::F64>(
        "ChandelierExit", {22, 3},
        "long_stop = highest high of n − multiplier·ATR, short_stop = lowest low of n + multiplier·ATR")
        .with_params({window_param("period", "n"), number_param("multiplier", "multiplier")})
        .with_warmup("n");
}

}  // namespace plenko

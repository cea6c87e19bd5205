// ChandeKrollStop: first stops high stop = highest high of p − multiplier·ATR_p
// and low stop = lowest low of p + multiplier·ATR_p; stop_short is the highest
// high stop and stop_long the lowest low stop of the last q bars.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/sliding_extreme.hpp"

namespace plenko {

// ChandeKrollStop works in two stages. The p-bar extremes and ATR give a high stop and a low stop
// on each bar. Then a q-bar window of those stops gives the highest high stop and the lowest low
// stop.
class ChandeKrollStop {
public:
    static constexpr std::array<std::string_view, 2> field_names{"stop_long", "stop_short"};

    static Expected<ChandeKrollStop, IndicatorError> create(std::size_t atr_length, double multiplier,
                                                            std::size_t stop_length);

    std::optional<double> update(const Candle& c) {
        // Extremes are pushed on every bar, even before the ATR is ready. Both have length p, so
        // the window already holds the last p candles when the first ATR arrives.
        extremes_.push(c.high, c.low);
        const auto atr = atr_.update(c);
        if (!atr) return std::nullopt;
        const double distance = multiplier_ * *atr;
        // The high stop is pushed as the window's high and the low stop as its low. So stops_.max
        // is the highest high stop and stops_.min is the lowest low stop.
        stops_.push(extremes_.max() - distance, extremes_.min() + distance);
        // The first ATR comes at bar p and the stop window fills q − 1 bars later.
        if (!stops_.full()) return std::nullopt;
        // The order matches field_names: stop_long first, then stop_short.
        out_ = {stops_.min(), stops_.max()};
        return out_[0];
    }
    // With p = 10 and q = 9 this gives 18, saturated against wrap.
    std::size_t warmup_period() const { return sat_sub(sat_add(atr_.length(), stops_.length()), 1); }
    std::span<const double> field_values() const { return out_; }

private:
    ChandeKrollStop(std::size_t p, double multiplier, std::size_t q)
        : extremes_(p), atr_(p), multiplier_(multiplier), stops_(q) {}

    SlidingBounds extremes_;  // highest high and lowest low over p
    WilderAtr atr_;
    double multiplier_;
    SlidingBounds stops_;  // highest high stop and lowest low stop over q
    std::array<double, 2> out_{NAN, NAN};
};

Expected<ChandeKrollStop, IndicatorError> ChandeKrollStop::create(std::size_t atr_length, double multiplier,
                                                                  std::size_t stop_length) {
    if (auto ok = check_period(atr_length); !ok) return unexpected(ok.error());
    if (auto ok = check_period(stop_length); !ok) return unexpected(ok.error());
    // The multiplier is not checked.
    return ChandeKrollStop(atr_length, multiplier, stop_length);
}

IndicatorRow chande_kroll_stop_row() {
    return make_row<ChandeKrollStop, InputKind::Candle, ParamKind::Usize, ParamKind::F64, ParamKind::Usize>(
        "ChandeKrollStop", {10, 1, 9},
        "stop_long = lowest (lowest low of p + multiplier·ATR_p) and stop_short = highest (highest high of p − "
        "multiplier·ATR_p) over the last q bars")
        .with_params({window_param("ATR length", "p"),
                      number_param("multiplier", "multiplier"),
                      window_param("stop length", "q")})
        .with_warmup("p + q − 1");
}

}  // namespace plenko

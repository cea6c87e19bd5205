// TtmSqueeze, published definition (Carter): squeeze while Bollinger lies inside Keltner; momentum = linreg of close − mean(Donchian mid, SMA).
//
// TtmSqueeze (Carter): squeeze = 1 while the Bollinger bands (n, Bollinger k)
// lie strictly inside the Keltner-style bands SMA(n) ± Keltner k·ATR(n),
// else 0; momentum = the least-squares line over n, read at the newest bar,
// of close − the mean of (Donchian midpoint over n, SMA(n) of the close).
// The momentum series starts at candle n, so the first value comes at
// candle 2n − 1. The value is `squeeze`.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/sliding_regression.hpp"
#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_extremes.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/bollinger_bands.hpp"

namespace plenko {

class TtmSqueeze {
public:
    static constexpr std::array<std::string_view, 2> field_names{"squeeze", "momentum"};

    static Expected<TtmSqueeze, IndicatorError> create(std::size_t period, double bollinger_k, double keltner_k);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return sat_sub(sat_mul(2, sma_.length()), 1); }
    std::span<const double> field_values() const { return out_; }

private:
    TtmSqueeze(std::size_t n, double bollinger_k, double keltner_k)
        : bollinger_(n), sma_(n), atr_(n), highs_(n), lows_(n), momentum_(n),
          bollinger_k_(bollinger_k), keltner_k_(keltner_k) {}

    BollingerCore bollinger_;
    SimpleAverage sma_;
    WilderAtr atr_;
    RingWindow<double> highs_;
    RingWindow<double> lows_;
    SlidingRegression momentum_;
    double bollinger_k_;
    double keltner_k_;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<TtmSqueeze, IndicatorError> TtmSqueeze::create(std::size_t period, double bollinger_k, double keltner_k) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) {
        return unexpected(IndicatorError::invalid_period("TTM squeeze needs period >= 2 for the momentum regression"));
    }
    return TtmSqueeze(period, bollinger_k, keltner_k);
}

std::optional<double> TtmSqueeze::update(const Candle& c) {
    // Every stage of the same length fills on the same candle n.
    const bool full = bollinger_.update(c.close);
    const auto sma = sma_.update(c.close);
    const auto atr = atr_.update(c);
    highs_.push(c.high);
    lows_.push(c.low);
    if (!full || !sma || !atr) return std::nullopt;

    const double donchian_mid = safe_midpoint(window_max(highs_), window_min(lows_));
    momentum_.push(c.close - safe_midpoint(donchian_mid, *sma));
    if (!momentum_.full()) return std::nullopt;

    const double m = bollinger_.mean();
    const double sd = bollinger_.std_dev();
    const double bb_upper = m + bollinger_k_ * sd;
    const double bb_lower = m - bollinger_k_ * sd;
    const double kc_upper = *sma + keltner_k_ * *atr;
    const double kc_lower = *sma - keltner_k_ * *atr;
    const double squeeze = bb_upper < kc_upper && bb_lower > kc_lower ? 1.0 : 0.0;
    const double n = static_cast<double>(momentum_.length());
    out_ = {squeeze, momentum_.value_at(n - 1.0)};
    return out_[0];
}

IndicatorRow ttm_squeeze_row() {
    return make_row<TtmSqueeze, InputKind::Candle, ParamKind::Usize, ParamKind::F64, ParamKind::F64>(
        "TtmSqueeze", {20, 2, 1.5},
        "1 while Bollinger(n) lies strictly inside SMA(n) ± k·ATR(n); momentum = linear regression of close - mean(Donchian mid, SMA)")
        .with_params({window_param("period", "n").at_least(2),
                      number_param("Bollinger multiplier"),
                      number_param("Keltner multiplier")})
        .with_warmup("2n − 1");
}

}  // namespace plenko

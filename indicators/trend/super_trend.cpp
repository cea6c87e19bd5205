// SuperTrend: bands mid ± multiplier·ATR about the high–low midpoint; the
// final upper band only falls (or resets after a close above it), the final
// lower band only rises (or resets after a close below it). The direction
// starts at +1 and turns on a close beyond the band of its side, tested from
// the first value on; the value is the lower band while +1 and the upper
// band while −1.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class SuperTrend {
public:
    static constexpr std::array<std::string_view, 2> field_names{"value", "direction"};

    static Expected<SuperTrend, IndicatorError> create(std::size_t period, double multiplier);

    std::optional<double> update(const Candle& c) {
        const auto atr = atr_.update(c);
        const double prev_close = prev_close_;
        prev_close_ = c.close;
        if (!atr) return std::nullopt;
        const double mid = safe_midpoint(c.high, c.low);
        const double width = multiplier_ * *atr;
        const double basic_upper = mid + width;
        const double basic_lower = mid - width;
        if (!started_) {
            upper_ = basic_upper;
            lower_ = basic_lower;
            started_ = true;
        } else {
            if (basic_upper < upper_ || prev_close > upper_) upper_ = basic_upper;
            if (basic_lower > lower_ || prev_close < lower_) lower_ = basic_lower;
        }
        if (direction_ < 0.0 && c.close > upper_) {
            direction_ = 1.0;
        } else if (direction_ > 0.0 && c.close < lower_) {
            direction_ = -1.0;
        }
        out_ = {direction_ > 0.0 ? lower_ : upper_, direction_};
        return out_[0];
    }
    std::size_t warmup_period() const { return atr_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    SuperTrend(std::size_t n, double multiplier) : atr_(n), multiplier_(multiplier) {}

    WilderAtr atr_;
    double multiplier_;
    double prev_close_ = 0.0;
    bool started_ = false;
    double upper_ = 0.0;
    double lower_ = 0.0;
    double direction_ = 1.0;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<SuperTrend, IndicatorError> SuperTrend::create(std::size_t period, double multiplier) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return SuperTrend(period, multiplier);
}

IndicatorRow super_trend_row() {
    return make_row<SuperTrend, InputKind::Candle, ParamKind::Usize, ParamKind::F64>(
        "SuperTrend", {10, 3},
        "ratcheting bands midpoint ± multiplier·ATR; +1 rides the lower band, −1 the upper, turning on a close beyond")
        .with_params({window_param("period", "n"), number_param("multiplier", "multiplier")})
        .with_warmup("n");
}

}  // namespace plenko

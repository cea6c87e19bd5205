// DonchianStop: stop_long = lowest low and stop_short = highest high of the
// last n candles.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/sliding_extreme.hpp"

namespace plenko {

class DonchianStop {
public:
    static constexpr std::array<std::string_view, 2> field_names{"stop_long", "stop_short"};

    static Expected<DonchianStop, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        extremes_.push(c.high, c.low);
        // The window is full from the n-th candle on, which is why warmup_period() is n; before
        // then out_ keeps its NaN pair.
        if (!extremes_.full()) return std::nullopt;
        // The pair follows field_names, so stop_long is the window's smallest low and stop_short
        // its largest high; with n = 3, lows 5, 4, 6 and highs 7, 9, 8 give {4, 9}. SlidingBounds
        // skips NaN lows or highs and gives NaN only when the window holds none.
        out_ = {extremes_.min(), extremes_.max()};
        // The single value returned is stop_long, the first field.
        return out_[0];
    }
    std::size_t warmup_period() const { return extremes_.length(); }
    // Gives the pair from the latest full window, or NaN for both before the first.
    std::span<const double> field_values() const { return out_; }

private:
    explicit DonchianStop(std::size_t n) : extremes_(n) {}

    SlidingBounds extremes_;  // highest high and lowest low
    std::array<double, 2> out_{NAN, NAN};
};

Expected<DonchianStop, IndicatorError> DonchianStop::create(std::size_t period) {
    // A period that check_period rejects yields its error, and no indicator is built.
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return DonchianStop(period);
}

IndicatorRow donchian_stop_row() {
    return make_row<DonchianStop, InputKind::Candle, ParamKind::Usize>(
        "DonchianStop", {20},
        "stop_long = lowest low, stop_short = highest high of the last n candles")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

// PivotReversal: a candle whose high (low) is strictly above (below) the L
// candles before and the R after it sets the remembered pivot high (low);
// +1 when the close rises through the pivot high from at or below it, −1
// when it falls through the pivot low from at or above it (−1 wins), else 0.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pivots/cores/strict_extreme.hpp"

namespace plenko {

class PivotReversal {
public:
    static Expected<PivotReversal, IndicatorError> create(std::size_t left, std::size_t right);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return highs_.length(); }

private:
    PivotReversal(std::size_t left, std::size_t window) : left_(left), highs_(window), lows_(window) {}

    std::size_t left_;
    RingWindow<double> highs_;  // the last L + R + 1 candles
    RingWindow<double> lows_;
    double previous_close_ = 0.0;
    double pivot_high_ = 0.0;
    double pivot_low_ = 0.0;
    bool has_pivot_high_ = false;
    bool has_pivot_low_ = false;
};

Expected<PivotReversal, IndicatorError> PivotReversal::create(std::size_t left, std::size_t right) {
    if (left == 0 || right == 0) return unexpected(IndicatorError::zero_period());
    // Each side is a window length; the whole window grows with the candles.
    if (left > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    if (right > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    const auto sides = checked_add(left, right);
    const auto window = sides ? checked_add(*sides, 1) : std::nullopt;
    if (!window) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    return PivotReversal(left, *window);
}

std::optional<double> PivotReversal::update(const Candle& c) {
    highs_.push(c.high);
    lows_.push(c.low);
    const double p = previous_close_;
    previous_close_ = c.close;
    if (!highs_.full()) return std::nullopt;
    if (strictly_highest_at(highs_, left_)) {
        pivot_high_ = highs_[left_];
        has_pivot_high_ = true;
    }
    if (strictly_lowest_at(lows_, left_)) {
        pivot_low_ = lows_[left_];
        has_pivot_low_ = true;
    }
    const double close = c.close;
    double signal = 0.0;
    if (has_pivot_high_ && p <= pivot_high_ && pivot_high_ < close) signal = 1.0;
    if (has_pivot_low_ && close < pivot_low_ && pivot_low_ <= p) signal = -1.0;
    return signal;
}

IndicatorRow pivot_reversal_row() {
    return make_row<PivotReversal, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "PivotReversal", {5, 5},
        "+1 when the close crosses above the last pivot high (strictly highest of L before and R after), −1 "
        "below the last pivot low")
        .with_params({window_param("left", "L"), window_param("right", "R")})
        .with_warmup("L + R + 1");
}

}  // namespace plenko

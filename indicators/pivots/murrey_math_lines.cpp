// MurreyMathLines: the octave of the last n candles: with hi the highest
// high, lo the lowest low and step = (hi − lo)·0.125, the lines lo + k·step
// for k = 8, 7, …, 0.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_extremes.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MurreyMathLines {
public:
    static constexpr std::array<std::string_view, 9> field_names{"mm8_8", "mm7_8", "mm6_8", "mm5_8", "mm4_8",
                                                                 "mm3_8", "mm2_8", "mm1_8", "mm0_8"};

    // Rejects a period that check_period refuses before any window is built.
    static Expected<MurreyMathLines, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c);
    // Both windows share the same length n, so this is the candles needed before the first value.
    std::size_t warmup_period() const { return highs_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    // Highs and lows get equal-length windows and are pushed together, so they fill on the same
    // candle.
    explicit MurreyMathLines(std::size_t n) : highs_(n), lows_(n) {}

    RingWindow<double> highs_;
    RingWindow<double> lows_;
    std::array<double, 9> out_{NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN};
};

Expected<MurreyMathLines, IndicatorError> MurreyMathLines::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return MurreyMathLines(period);
}

std::optional<double> MurreyMathLines::update(const Candle& c) {
    highs_.push(c.high);
    lows_.push(c.low);
    // Until n candles have arrived there is no value and out_ stays NaN.
    if (!highs_.full()) return std::nullopt;
    const double lo = window_min(lows_);
    // step is an eighth of the window's range. Example: hi = 120, lo = 100 give step = 2.5.
    const double step = (window_max(highs_) - lo) * 0.125;
    // k counts up while the multiplier 8 − k counts down, so out_[0] is lo + 8·step and out_[8] is
    // lo; with the numbers above, mm8_8 = 120, mm4_8 = 110, mm0_8 = 100.
    for (std::size_t k = 0; k < out_.size(); ++k) out_[k] = lo + static_cast<double>(8 - k) * step;
    // Returns the top line, mm8_8.
    return out_[0];
}

IndicatorRow murrey_math_lines_row() {
    return make_row<MurreyMathLines, InputKind::Candle, ParamKind::Usize>(
        "MurreyMathLines", {20},
        "octave lines lo + k·(hi − lo)/8, k = 8 … 0, between the lowest low and highest high of n candles")
        .with_params({window_param("window", "n")})
        .with_warmup("n");
}

}  // namespace plenko

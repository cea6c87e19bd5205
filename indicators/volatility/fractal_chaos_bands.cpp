// FractalChaosBands, published definition: the latest Williams fractal high and low, strictly beyond the n candles on each side.
//
// FractalChaosBands (Williams fractals): a candle is a fractal high when its
// high is strictly above the highs of the n candles on each side (a tie on
// either side is no fractal), a fractal low likewise with lows; `upper` is
// the most recent fractal high and `lower` the most recent fractal low, each
// confirmed n candles after its pivot. Until the first fractal of a side is
// confirmed, that band is the extreme of the 2n + 1 candles held.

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

class FractalChaosBands {
public:
    static constexpr std::array<std::string_view, 2> field_names{"upper", "lower"};

    static Expected<FractalChaosBands, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return highs_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    FractalChaosBands(std::size_t n, std::size_t span) : n_(n), highs_(span), lows_(span) {}

    std::size_t n_;
    RingWindow<double> highs_;  // the last 2n + 1 highs, pivot candidate in the middle
    RingWindow<double> lows_;
    bool has_upper_ = false;
    bool has_lower_ = false;
    double upper_ = 0.0;
    double lower_ = 0.0;
    std::array<double, 2> out_{NAN, NAN};
};

namespace {

// True when the middle value of the window is strictly beyond every other
// value in the direction of `beyond`.
template <class Beyond>
bool middle_is_pivot(const RingWindow<double>& w, std::size_t middle, Beyond beyond) {
    const double pivot = w[middle];
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (i != middle && !beyond(pivot, w[i])) return false;
    }
    return true;
}

}  // namespace

Expected<FractalChaosBands, IndicatorError> FractalChaosBands::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // 2n + 1 fits: n is at most MAX_PERIOD.
    return FractalChaosBands(period, 2 * period + 1);
}

std::optional<double> FractalChaosBands::update(const Candle& c) {
    highs_.push(c.high);
    lows_.push(c.low);
    if (!highs_.full()) return std::nullopt;
    if (middle_is_pivot(highs_, n_, [](double p, double v) { return p > v; })) {
        upper_ = highs_[n_];
        has_upper_ = true;
    }
    if (middle_is_pivot(lows_, n_, [](double p, double v) { return p < v; })) {
        lower_ = lows_[n_];
        has_lower_ = true;
    }
    out_ = {has_upper_ ? upper_ : window_max(highs_), has_lower_ ? lower_ : window_min(lows_)};
    return out_[0];
}

IndicatorRow fractal_chaos_bands_row() {
    return make_row<FractalChaosBands, InputKind::Candle, ParamKind::Usize>(
        "FractalChaosBands", {2},
        "latest Williams fractal high and low (strictly beyond n candles each side; the window extreme before the first)")
        .with_params({window_param("period", "n")})
        .with_warmup("2n + 1");
}

}  // namespace plenko

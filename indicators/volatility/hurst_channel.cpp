// HurstChannel, published definition: SMA(n) of the high-low midpoint ± k·half the highest-high-to-lowest-low range of n candles.
//
// HurstChannel: middle = simple average over n of the high–low midpoint;
// upper/lower = middle ± k·(half the range from the lowest low to the highest
// high of the last n candles).

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_extremes.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class HurstChannel {
public:
    static constexpr std::array<std::string_view, 3> field_names{"upper", "middle", "lower"};

    static Expected<HurstChannel, IndicatorError> create(std::size_t period, double k);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return highs_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    HurstChannel(std::size_t n, double k) : sma_(n), highs_(n), lows_(n), k_(k) {}

    SimpleAverage sma_;
    RingWindow<double> highs_;
    RingWindow<double> lows_;
    double k_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<HurstChannel, IndicatorError> HurstChannel::create(std::size_t period, double k) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return HurstChannel(period, k);
}

std::optional<double> HurstChannel::update(const Candle& c) {
    const auto middle = sma_.update(safe_midpoint(c.high, c.low));
    highs_.push(c.high);
    lows_.push(c.low);
    if (!middle) return std::nullopt;
    // Halved before the subtraction (exact), so the widest range cannot overflow.
    const double half_range = window_max(highs_) * 0.5 - window_min(lows_) * 0.5;
    const double width = k_ * half_range;
    out_ = {*middle + width, *middle, *middle - width};
    return out_[0];
}

IndicatorRow hurst_channel_row() {
    return make_row<HurstChannel, InputKind::Candle, ParamKind::Usize, ParamKind::F64>(
        "HurstChannel", {20, 1},
        "SMA(n) of the high-low midpoint ± k·half the highest-high-to-lowest-low range of the last n candles")
        .with_params({window_param("period", "n"), number_param("multiplier", "k")})
        .with_warmup("n");
}

}  // namespace plenko

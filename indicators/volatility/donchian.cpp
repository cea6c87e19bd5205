// Donchian: upper = highest high, lower = lowest low of the last n candles,
// middle = their overflow-safe midpoint.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_extremes.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Pushes every candle's high and low into two rings of length n. Once they are full, each update
// scans them with window_max and window_min and stores upper, middle and lower in out_.
class Donchian {
public:
    static constexpr std::array<std::string_view, 3> field_names{"upper", "middle", "lower"};

    static Expected<Donchian, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c);
    // Warm-up is n because highs_ and lows_ are pushed together on every update, so highs_ being
    // full means lows_ is full as well.
    std::size_t warmup_period() const { return highs_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit Donchian(std::size_t n) : highs_(n), lows_(n) {}

    RingWindow<double> highs_;
    RingWindow<double> lows_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<Donchian, IndicatorError> Donchian::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Donchian(period);
}

std::optional<double> Donchian::update(const Candle& c) {
    highs_.push(c.high);
    lows_.push(c.low);
    // Before the n-th candle nothing is returned, and out_ keeps its NaN values.
    if (!highs_.full()) return std::nullopt;
    const double upper = window_max(highs_);
    const double lower = window_min(lows_);
    // Worked example: a highest high of 12 and a lowest low of 8 give out_ = {12, 10, 8}, and
    // update returns 12, the upper band.
    out_ = {upper, safe_midpoint(upper, lower), lower};
    return out_[0];
}

IndicatorRow donchian_row() {
    return make_row<Donchian, InputKind::Candle, ParamKind::Usize>(
        "Donchian", {20},
        "highest high, midpoint and lowest low of the last n candles")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko

// AndrewsPitchfork: a centre candle whose high (low) is strictly above
// (below) the other 2n candles around it is a swing high (low); over the last
// three alternating swings (x0, y0), (x1, y1), (x2, y2) the median line runs
// from the first through the midpoint of the other two, and upper and lower
// are parallel to it through the farther and nearer of those two.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pivots/cores/strict_extreme.hpp"

namespace plenko {

namespace {

struct ForkSwing {
    double index;  // bar index as a double
    double price;
    bool is_high;
};

}  // namespace

class AndrewsPitchfork {
public:
    static constexpr std::array<std::string_view, 3> field_names{"median", "upper", "lower"};

    static Expected<AndrewsPitchfork, IndicatorError> create(std::size_t strength);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return highs_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit AndrewsPitchfork(std::size_t n) : n_(n), highs_(2 * n + 1), lows_(2 * n + 1) {}

    void record(double index, double price, bool is_high);

    std::size_t n_;
    RingWindow<double> highs_;  // the last 2n + 1 candles
    RingWindow<double> lows_;
    std::uint64_t accepted_ = 0;
    std::array<ForkSwing, 3> swings_{};  // oldest first
    std::size_t swing_count_ = 0;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<AndrewsPitchfork, IndicatorError> AndrewsPitchfork::create(std::size_t strength) {
    if (auto ok = check_period(strength); !ok) return unexpected(ok.error());
    return AndrewsPitchfork(strength);
}

void AndrewsPitchfork::record(double index, double price, bool is_high) {
    if (swing_count_ > 0 && swings_[swing_count_ - 1].is_high == is_high) {
        // Same kind again: the last swing moves only to a strictly more extreme price.
        ForkSwing& last = swings_[swing_count_ - 1];
        if (is_high ? price > last.price : price < last.price) {
            last.index = index;
            last.price = price;
        }
        return;
    }
    if (swing_count_ == swings_.size()) {
        swings_[0] = swings_[1];
        swings_[1] = swings_[2];
        swing_count_ -= 1;
    }
    swings_[swing_count_] = {index, price, is_high};
    swing_count_ += 1;
}

std::optional<double> AndrewsPitchfork::update(const Candle& c) {
    const std::uint64_t i = accepted_;
    accepted_ += 1;
    highs_.push(c.high);
    lows_.push(c.low);
    if (!highs_.full()) return std::nullopt;
    const double centre_index = static_cast<double>(accepted_ - n_ - 1);
    const bool high = strictly_highest_at(highs_, n_);
    const bool low = strictly_lowest_at(lows_, n_);
    if (high != low) {
        record(centre_index, high ? highs_[n_] : lows_[n_], high);
    }
    if (swing_count_ < 3) return std::nullopt;
    const ForkSwing& s0 = swings_[0];
    const ForkSwing& s1 = swings_[1];
    const ForkSwing& s2 = swings_[2];
    const double xm = safe_midpoint(s1.index, s2.index);
    const double ym = safe_midpoint(s1.price, s2.price);
    // x0 < x1 < x2, so xm − x0 is positive.
    const double slope = (ym - s0.price) / (xm - s0.index);
    const double median = s0.price + slope * (static_cast<double>(i) - s0.index);
    const double e1 = s1.price - (s0.price + slope * (s1.index - s0.index));
    const double e2 = s2.price - (s0.price + slope * (s2.index - s0.index));
    out_ = {median, median + max_keeping_numbers(e1, e2), median + min_keeping_numbers(e1, e2)};
    return out_[0];
}

IndicatorRow andrews_pitchfork_row() {
    return with_first_value(
        make_row<AndrewsPitchfork, InputKind::Candle, ParamKind::Usize>(
            "AndrewsPitchfork", {5},
            "median line from the oldest of the last three n-bar fractal swings through the midpoint of the other "
            "two, with parallels through them"),
        FirstValue::NotBeforeWarmup)
        .with_params({window_param("swing strength", "n")})
        .with_warmup("2n + 1");
}

}  // namespace plenko

#pragma once
// Aroon: over the last n + 1 candles, the positions (0 = oldest … n =
// newest) of the highest high and of the lowest low, the most recent
// occurrence winning ties; up = (100·position(high))/n and down =
// (100·position(low))/n. Reused by AroonOscillator.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/trend/cores/sliding_extreme.hpp"

namespace plenko {

class Aroon {
public:
    static constexpr std::array<std::string_view, 2> field_names{"up", "down"};

    static Expected<Aroon, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        window_.push(c.high, c.low);
        if (!window_.full()) return std::nullopt;
        out_ = {line(window_.max_age()), line(window_.min_age())};
        return out_[0];
    }
    std::size_t warmup_period() const { return window_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit Aroon(std::size_t n) : window_(n + 1), nf_(static_cast<double>(n)) {}

    // The position counted from the oldest of the n + 1 candles is n − age.
    double line(std::size_t age) const { return 100.0 * (nf_ - static_cast<double>(age)) / nf_; }

    SlidingBounds window_;  // highest high and lowest low of n + 1 candles
    double nf_;
    std::array<double, 2> out_{NAN, NAN};
};

}  // namespace plenko

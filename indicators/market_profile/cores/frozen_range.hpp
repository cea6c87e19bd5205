#pragma once
// The range of the first n accepted candles: the running highest high and
// lowest low while fewer than n candles have been seen, frozen afterwards
// for the life of the member. Shared by OpeningRange and InitialBalance.

#include <cstddef>

#include "indicators/blocks/true_range.hpp"
#include "indicators/core/candle.hpp"

namespace plenko {

class FrozenRange {
public:
    explicit FrozenRange(std::size_t length) : length_(length) {}

    void update(const Candle& c) {
        if (seen_ == length_) return;
        high_ = seen_ == 0 ? c.high : max_keeping_numbers(high_, c.high);
        low_ = seen_ == 0 ? c.low : min_keeping_numbers(low_, c.low);
        ++seen_;
    }

    double high() const { return high_; }
    double low() const { return low_; }

private:
    std::size_t length_;
    std::size_t seen_ = 0;  // counts up to length_
    double high_ = 0.0;
    double low_ = 0.0;
};

}  // namespace plenko

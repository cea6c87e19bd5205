#pragma once
// The highest high and the lowest low of the last n candles (monotonic
// queues: the same values a scan of the window gives, in O(1) amortised).
// Shared by Stochastic, KasePermissionStochastic, WilliamsR and Smi.

#include <cstddef>

#include "indicators/core/candle.hpp"
#include "indicators/momentum/cores/sliding_extremes.hpp"

namespace plenko {

class CandleRange {
public:
    explicit CandleRange(std::size_t n) : extremes_(n) {}

    void push(const Candle& c) { extremes_.push(c.high, c.low); }
    bool full() const { return extremes_.full(); }
    std::size_t length() const { return extremes_.length(); }
    double highest() const { return extremes_.highest(); }
    double lowest() const { return extremes_.lowest(); }

private:
    SlidingExtremes extremes_;
};

// 100·(close − LL)/(HH − LL), 50 when HH = LL: the raw stochastic.
inline double raw_stochastic(double close, double highest, double lowest) {
    if (highest == lowest) return 50.0;
    return 100.0 * (close - lowest) / (highest - lowest);
}

}  // namespace plenko

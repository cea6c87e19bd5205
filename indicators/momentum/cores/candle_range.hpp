#pragma once
// The highest high and the lowest low of the last n candles, by a scan of two
// rings (a NaN never wins; none is stored, candles are validated first).
// Shared by Stochastic, KasePermissionStochastic, WilliamsR and Smi.

#include <cstddef>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_extremes.hpp"
#include "indicators/core/candle.hpp"

namespace plenko {

class CandleRange {
public:
    explicit CandleRange(std::size_t n) : highs_(n), lows_(n) {}

    void push(const Candle& c) {
        highs_.push(c.high);
        lows_.push(c.low);
    }
    bool full() const { return highs_.full(); }
    std::size_t length() const { return highs_.length(); }
    double highest() const { return window_max(highs_); }
    double lowest() const { return window_min(lows_); }

private:
    RingWindow<double> highs_;
    RingWindow<double> lows_;
};

// 100·(close − LL)/(HH − LL), 50 when HH = LL: the raw stochastic.
inline double raw_stochastic(double close, double highest, double lowest) {
    if (highest == lowest) return 50.0;
    return 100.0 * (close - lowest) / (highest - lowest);
}

}  // namespace plenko

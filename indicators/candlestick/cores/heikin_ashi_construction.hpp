#pragma once
// The Heikin-Ashi candle of a stream of candles:
//   close = (((open + high) + low) + close) · 0.25, summed left to right;
//   open  = midpoint of the previous Heikin-Ashi open and close, or the
//           midpoint of open and close on the first candle;
//   high  = max(high, open, close), low = min(low, open, close) over the
//           candle's own high and low and the Heikin-Ashi open and close.
// Shared by HeikinAshi, SmoothedHeikinAshi (fed smoothed candles) and
// HeikinAshiOscillator.

#include <array>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/true_range.hpp"

namespace plenko {

class HeikinAshiConstruction {
public:
    // Open, high, low, close of the next Heikin-Ashi candle.
    std::array<double, 4> next(double open, double high, double low, double close) {
        const double ha_close = (((open + high) + low) + close) * 0.25;
        const double ha_open = started_ ? safe_midpoint(open_, close_) : safe_midpoint(open, close);
        const double ha_high = max_keeping_numbers(max_keeping_numbers(high, ha_open), ha_close);
        const double ha_low = min_keeping_numbers(min_keeping_numbers(low, ha_open), ha_close);
        open_ = ha_open;
        close_ = ha_close;
        started_ = true;
        return {ha_open, ha_high, ha_low, ha_close};
    }

private:
    double open_ = 0.0;
    double close_ = 0.0;
    bool started_ = false;
};

}  // namespace plenko

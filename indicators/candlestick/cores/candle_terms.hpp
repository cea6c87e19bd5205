#pragma once
// The vocabulary every candlestick member is written in: body, range,
// shadows, colours, body edges and midpoint, the doji test, gaps and the
// tolerance of prices that must match. Each threshold is the fraction times
// its quantity, compared afterwards; a flat candle (no range) fails every
// range-fraction test, so a zero range can never pass as "small" or "long".

#include <algorithm>
#include <cmath>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/core/candle.hpp"

namespace plenko::candle_terms {

inline double body(const Candle& c) { return std::fabs(c.close - c.open); }
inline double range(const Candle& c) { return c.high - c.low; }
inline double body_top(const Candle& c) { return std::max(c.open, c.close); }
inline double body_bottom(const Candle& c) { return std::min(c.open, c.close); }
inline double upper_shadow(const Candle& c) { return c.high - body_top(c); }
inline double lower_shadow(const Candle& c) { return body_bottom(c) - c.low; }
inline double body_mid(const Candle& c) { return safe_midpoint(c.open, c.close); }

// Colours are strict: an unchanged close is neither.
inline bool white(const Candle& c) { return c.close > c.open; }
inline bool black(const Candle& c) { return c.close < c.open; }

// Size classes against the candle's own range, inclusive at the threshold.
inline bool body_at_least(const Candle& c, double fraction) {
    const double r = range(c);
    return r > 0.0 && body(c) >= fraction * r;
}
inline bool body_at_most(const Candle& c, double fraction) {
    const double r = range(c);
    return r > 0.0 && body(c) <= fraction * r;
}

// A doji: a range and a body of at most a tenth of it.
inline bool doji(const Candle& c) { return body_at_most(c, 0.1); }

// Both shadows of at most 0.05 of a non-zero range: a candle without shadows.
inline bool shadows_absent(const Candle& c) {
    const double r = range(c);
    return r > 0.0 && upper_shadow(c) <= 0.05 * r && lower_shadow(c) <= 0.05 * r;
}

// Prices that must match: |a − b| within 0.05 of the current candle's range.
inline bool prices_match(double a, double b, const Candle& current) {
    return std::fabs(a - b) <= 0.05 * range(current);
}

// x within [lo, hi], edges included.
inline bool within(double x, double lo, double hi) { return lo <= x && x <= hi; }
// x within the body of c, edges included.
inline bool within_body(double x, const Candle& c) { return within(x, body_bottom(c), body_top(c)); }
// x within the range of c, edges included.
inline bool within_range(double x, const Candle& c) { return within(x, c.low, c.high); }

// Gaps are strict. Body gaps compare the bodies of consecutive candles;
// window gaps compare their ranges.
inline bool body_gap_up(const Candle& before, const Candle& after) { return body_bottom(after) > body_top(before); }
inline bool body_gap_down(const Candle& before, const Candle& after) { return body_top(after) < body_bottom(before); }
inline bool window_gap_up(const Candle& before, const Candle& after) { return after.low > before.high; }
inline bool window_gap_down(const Candle& before, const Candle& after) { return after.high < before.low; }

}  // namespace plenko::candle_terms

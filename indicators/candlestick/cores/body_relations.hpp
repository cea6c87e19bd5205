#pragma once
// Two-candle body relations shared by several members: the engulfing and
// harami rules (also the first two candles of ThreeOutside and ThreeInside),
// the hammer shapes, the near-marubozu of the kicking members and the steady
// advance of the soldiers and crows.

#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"

namespace plenko::candle_terms {

// +1 bullish, −1 bearish, 0 none. The current body must be strictly larger
// than a non-zero previous body; equality at the body edges engulfs.
// The tests are combined without short-circuits: colours and edges are data,
// and a branch on each would mispredict.
inline double engulfing_signal(const Candle& prev, const Candle& cur) {
    const double previous_body = body(prev);
    const double current_body = body(cur);
    const bool sized = (previous_body != 0.0) & (previous_body < current_body);
    const bool white_cur = white(cur), black_cur = black(cur), white_prev = white(prev), black_prev = black(prev);
    const bool bullish = white_cur & black_prev & (cur.close >= prev.open) & (cur.open <= prev.close);
    const bool bearish = black_cur & white_prev & (cur.close <= prev.open) & (cur.open >= prev.close);
    return sized ? static_cast<double>(bullish) - static_cast<double>(bearish) : 0.0;
}

// +1 bullish, −1 bearish, 0 none. Both bodies non-zero, the current one
// strictly smaller and inside the previous one, edges included.
inline double harami_signal(const Candle& prev, const Candle& cur) {
    const double previous_body = body(prev);
    const double current_body = body(cur);
    if (previous_body == 0.0 || current_body == 0.0 || current_body >= previous_body) return 0.0;
    if (black(prev) && white(cur) && cur.close <= prev.open && cur.open >= prev.close) return 1.0;
    if (white(prev) && black(cur) && cur.open <= prev.close && cur.close >= prev.open) return -1.0;
    return 0.0;
}

// A body with a range, an upper shadow no longer than the body and a lower
// shadow at least twice the body.
inline bool hammer_shape(const Candle& c) {
    if (c.low >= c.high) return false;
    const double b = body(c);
    if (b == 0.0) return false;
    return upper_shadow(c) <= b && lower_shadow(c) >= 2.0 * b;
}

// The mirror: lower shadow no longer than the body, upper at least twice it.
inline bool inverted_hammer_shape(const Candle& c) {
    if (c.low >= c.high) return false;
    const double b = body(c);
    if (b == 0.0) return false;
    return lower_shadow(c) <= b && upper_shadow(c) >= 2.0 * b;
}

// A body of at least 0.95 of a non-zero range.
inline bool near_marubozu(const Candle& c) { return body_at_least(c, 0.95); }

// A white candle opening inside the previous body (edges included) and
// closing above the previous close.
inline bool advances_from(const Candle& prev, const Candle& cur) {
    return white(cur) && within_body(cur.open, prev) && cur.close > prev.close;
}

// A black candle opening inside the previous body (edges included) and
// closing below the previous close.
inline bool declines_from(const Candle& prev, const Candle& cur) {
    return black(cur) && within_body(cur.open, prev) && cur.close < prev.close;
}

}  // namespace plenko::candle_terms

#pragma once
// The set-up the neck lines share (OnNeck, InNeck, Thrusting): a long black
// candle (body of at least half its range) followed by a white candle that
// opens below the black candle's low. Where the white candle closes tells
// the three apart.

#include "indicators/candlestick/cores/candle_terms.hpp"
#include "indicators/core/candle.hpp"

namespace plenko::candle_terms {

inline bool neck_setup(const Candle& prev, const Candle& cur) {
    return black(prev) && body_at_least(prev, 0.5) && white(cur) && cur.open < prev.low;
}

}  // namespace plenko::candle_terms

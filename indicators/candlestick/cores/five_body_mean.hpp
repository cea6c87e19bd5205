#pragma once
// The mean body of the five candles LongLine and ShortLine see (the four
// held and the current one): the bodies summed oldest first, divided by 5.
// Summed afresh on every candle, so no rounding residue of departed bodies
// stays in it.

#include "indicators/candlestick/cores/candle_pattern.hpp"
#include "indicators/candlestick/cores/candle_terms.hpp"

namespace plenko::candle_terms {

inline double five_body_mean(const PatternBars<5>& bars) {
    double sum = body(bars[0]);
    for (std::size_t i = 1; i < bars.size(); ++i) sum = sum + body(bars[i]);
    return sum / 5.0;
}

}  // namespace plenko::candle_terms

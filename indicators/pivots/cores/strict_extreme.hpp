#pragma once
// Whether one value of a window is strictly beyond every other value of it:
// above them all, or below them all. A tie with any other value disqualifies
// it. The scan stops at the first value that ties or beats it, which on
// market data is usually within a few steps. Used by the fractal swings of
// AndrewsPitchfork and the pivots of PivotReversal.

#include <cstddef>

#include "indicators/blocks/ring_window.hpp"

namespace plenko {

inline bool strictly_highest_at(const RingWindow<double>& w, std::size_t at) {
    const double v = w[at];
    for (std::size_t k = 0; k < w.size(); ++k) {
        if (k != at && !(v > w[k])) return false;
    }
    return true;
}

inline bool strictly_lowest_at(const RingWindow<double>& w, std::size_t at) {
    const double v = w[at];
    for (std::size_t k = 0; k < w.size(); ++k) {
        if (k != at && !(v < w[k])) return false;
    }
    return true;
}

}  // namespace plenko

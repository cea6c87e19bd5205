#pragma once
// The highest and the lowest value of every window of n consecutive values,
// for the batch loops of the members that track a window's extremes with
// the newest of equal values holding them (Stochastic, WilliamsR): from a
// table of doubling spans (window_extremes_table.hpp), several windows side
// by side in vector lanes, the same tie rule (+0.0 against −0.0) as
// tracking. Where each window's extremes sit (Aroon) is scanned window by
// window in lanes: about n/4 vector steps per window, so it pays for short
// windows only (kMostScannedWindow).

#include <cstddef>

namespace plenko {

// Longer windows are better tracked bar by bar than scanned (and the
// table of the extremes' scan fits on the stack).
inline constexpr std::size_t kMostScannedWindow = 64;

// highest[i] = the largest of highs[i − n + 1 .. i], lowest[i] = the
// smallest of lows[i − n + 1 .. i], for i in [begin, end); begin >= n − 1,
// all values finite. `highest` and `lowest` may not overlap the inputs.
void scanned_window_extremes(const double* highs, const double* lows, std::size_t n, std::size_t begin, std::size_t end,
                             double* highest, double* lowest);

// max_at[i] and min_at[i]: where in the window of n values ending at i
// (0 = its oldest) the largest of highs and the smallest of lows sit, the
// newest of equal values winning (so +0.0 and −0.0 need no second look),
// for i in [begin, end); begin >= n − 1, all values finite.
void scanned_window_extreme_positions(const double* highs, const double* lows, std::size_t n, std::size_t begin,
                                      std::size_t end, double* max_at, double* min_at);

}  // namespace plenko

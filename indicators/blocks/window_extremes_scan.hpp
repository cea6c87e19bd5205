#pragma once
// The highest and the lowest value of every window of n consecutive values,
// for the batch loops of the members that track a window's extremes with
// the newest of equal values holding them (Stochastic, WilliamsR). Several
// windows are scanned at once, one vector lane each, as window_midpoints
// does: about n/4 vector steps per window and no branch on the data, so it
// pays for short windows only (kMostScannedWindow).
//
// Equal values have equal bits except +0.0 and −0.0: a window whose extreme
// is a zero is scanned again from its oldest value letting a later equal
// value win, which is what tracking the extreme gives.

#include <cstddef>

namespace plenko {

// Longer windows are better tracked bar by bar than scanned.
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

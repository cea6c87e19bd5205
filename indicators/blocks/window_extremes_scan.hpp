#pragma once
// The highest and the lowest value of every window of n consecutive values,
// for the batch loops of the members that track a window's extremes with
// the newest of equal values holding them (Stochastic, WilliamsR): from a
// table of doubling spans (window_extremes_table.hpp), several windows side
// by side in vector lanes, the same tie rule (+0.0 against −0.0) as
// tracking, about log2(n) vector steps per window. Where each window's
// extremes sit (Aroon) is scanned window by window in lanes: about n/4
// vector steps per window, so it pays for short windows only
// (kMostScannedWindow).

#include <cstddef>
#include <memory>

namespace plenko {

// Longer windows are better tracked bar by bar than scanned for where their
// extremes sit.
inline constexpr std::size_t kMostScannedWindow = 64;

// The extremes of a run's windows, a stretch of them at a time, with the
// table and the results in memory taken once for the run.
class WindowExtremesScan {
public:
    // Windows of n values; ready() is false when the memory could not be had.
    explicit WindowExtremesScan(std::size_t n);

    bool ready() const { return memory_ != nullptr; }
    // The most windows one scan() covers: at least 256, at least n (so the
    // n − 1 values each stretch shares with the one before stay a small
    // part of its work).
    std::size_t stretch() const { return stretch_; }

    // highest()[k] = the largest of highs[i − n + 1 .. i] and lowest()[k] the
    // smallest of lows[i − n + 1 .. i], for i = begin + k in [begin, end);
    // begin >= n − 1, end − begin <= stretch(), all values finite.
    void scan(const double* highs, const double* lows, std::size_t begin, std::size_t end);
    const double* highest() const { return memory_.get(); }
    const double* lowest() const { return memory_.get() + stretch_; }

private:
    std::size_t n_;
    std::size_t stretch_;
    std::unique_ptr<double[]> memory_;  // highest, lowest, then the table's two columns
};

// max_at[i] and min_at[i]: where in the window of n values ending at i
// (0 = its oldest) the largest of highs and the smallest of lows sit, the
// newest of equal values winning (so +0.0 and −0.0 need no second look),
// for i in [begin, end); begin >= n − 1, all values finite.
void scanned_window_extreme_positions(const double* highs, const double* lows, std::size_t n, std::size_t begin,
                                      std::size_t end, double* max_at, double* min_at);

}  // namespace plenko

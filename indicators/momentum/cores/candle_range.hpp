#pragma once
// The highest high and the lowest low of the last n candles (monotonic
// queues: the same values a scan of the window gives, in O(1) amortised).
// Shared by Stochastic, KasePermissionStochastic, WilliamsR and Smi.

#include <algorithm>
#include <cstddef>

#include "indicators/blocks/window_extremes_scan.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/momentum/cores/sliding_extremes.hpp"

namespace plenko {

class CandleRange {
public:
    explicit CandleRange(std::size_t n) : extremes_(n) {}

    void push(const Candle& c) { extremes_.push(c.high, c.low); }
    // After a batch loop over `count` (at least n) candles that found the
    // extremes itself: the last n highs and lows, oldest first.
    void refill(const double* highs, const double* lows, std::size_t count) { extremes_.refill(highs, lows, count); }
    bool full() const { return extremes_.full(); }
    std::size_t length() const { return extremes_.length(); }
    double highest() const { return extremes_.highest(); }
    double lowest() const { return extremes_.lowest(); }

private:
    SlidingExtremes extremes_;
};

// The batch loop of a member reading the range of the last n candles over
// a run: the run's first n − 1 candles through step(j) (the member's
// update), then, for windows short enough to scan, the highest high and the
// lowest low of every later window found in stretches of the run's own
// candles and handed to at(j, highest, lowest) in order; the range then
// carries on from the run's last n candles. Longer windows: step(j) for
// every candle.
template <class Step, class At>
void run_with_range(CandleRange& range, const CandleRun& bars, std::size_t count, Step step, At at) {
    const std::size_t n = range.length();
    if (n > kMostScannedWindow || count < n) {
        warm_up(
            count, [] { return false; }, step);
        return;
    }
    const std::size_t i = warm_up(
        n - 1, [] { return false; }, step);
    constexpr std::size_t kStretch = 256;
    double highest[kMostScannedWindow - 1 + kStretch];
    double lowest[kMostScannedWindow - 1 + kStretch];
    for (std::size_t from = i; from < count; from += kStretch) {
        const std::size_t size = std::min(kStretch, count - from);
        const std::size_t first = from + 1 - n;  // the oldest candle of the stretch's first window
        scanned_window_extremes(bars.high + first, bars.low + first, n, n - 1, n - 1 + size, highest, lowest);
        for (std::size_t j = 0; j < size; ++j) at(from + j, highest[n - 1 + j], lowest[n - 1 + j]);
    }
    range.refill(bars.high + (count - n), bars.low + (count - n), count - i);
}

// 100·(close − LL)/(HH − LL), 50 when HH = LL: the raw stochastic.
inline double raw_stochastic(double close, double highest, double lowest) {
    if (highest == lowest) return 50.0;
    return 100.0 * (close - lowest) / (highest - lowest);
}

}  // namespace plenko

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
// update), then the highest high and the lowest low of every later window
// found a stretch at a time from the run's own candles and handed to
// at(j, highest, lowest) in order; the range then carries on from the run's
// last n candles. Should the scan's memory be refused, step(j) for every
// candle.
template <class Step, class At>
void run_with_range(CandleRange& range, const CandleRun& bars, std::size_t count, Step step, At at) {
    const std::size_t n = range.length();
    const auto one_by_one = [&] {
        warm_up(
            count, [] { return false; }, step);
    };
    if (count < n) return one_by_one();
    WindowExtremesScan scan(n);
    if (!scan.ready()) return one_by_one();
    const std::size_t i = warm_up(
        n - 1, [] { return false; }, step);
    for (std::size_t from = i; from < count; from += scan.stretch()) {
        const std::size_t size = std::min(scan.stretch(), count - from);
        scan.scan(bars.high, bars.low, from, from + size);
        const double* const highest = scan.highest();
        const double* const lowest = scan.lowest();
        for (std::size_t j = 0; j < size; ++j) at(from + j, highest[j], lowest[j]);
    }
    range.refill(bars.high + (count - n), bars.low + (count - n), count - i);
}

// 100·(close − LL)/(HH − LL), 50 when HH = LL: the raw stochastic.
inline double raw_stochastic(double close, double highest, double lowest) {
    if (highest == lowest) return 50.0;
    return 100.0 * (close - lowest) / (highest - lowest);
}

}  // namespace plenko

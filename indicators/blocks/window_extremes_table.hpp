#pragma once
// The largest high and the smallest low of every window of n consecutive
// bars by a table of doubling spans, for the batch loops that scan window
// extremes (window_midpoints, window_extremes_scan). A block of values is
// folded in place: after the pass of width w, entry j holds the extreme of
// the 2w values from j. A window of n is then covered by two spans of the
// largest power of two K <= n, one from its oldest value and one ending at
// its newest; they overlap, which the largest and the smallest do not mind.
// About log2(n) vector steps per window instead of n, with no branch on the
// data.
//
// Which of equal values holds an extreme matters only for +0.0 and −0.0
// (other equal values have equal bits), and the table keeps the one a scan
// from the oldest value keeps: with kNewestWins a later equal value takes
// over ("if (x >= high) high = x"), without it the first stays ("if (x >
// high)"). Every fold and the final pair compare an older span with a newer
// one, so the held value is, by induction, the newest (or the oldest) of the
// equal extremes of its span.

#include <cstddef>

#include "indicators/blocks/double_lanes.hpp"

namespace plenko::lanes_of_doubles {

// high = the larger of older and newer, low = the smaller, equal values
// settled by the tie rule; for single doubles and for vectors of them.
template <bool kNewestWins, class T>
[[gnu::always_inline]] inline void keep_extremes(const T& older_high, const T& newer_high, const T& older_low,
                                                 const T& newer_low, T& high, T& low) {
    if constexpr (kNewestWins) {
        // newer >= older ? newer : older, written as the processor's max and
        // min instructions are defined (the second operand on a tie).
        high = older_high > newer_high ? older_high : newer_high;
        low = older_low < newer_low ? older_low : newer_low;
    } else {
        high = newer_high > older_high ? newer_high : older_high;
        low = newer_low < older_low ? newer_low : older_low;
    }
}

// The extremes of L pairs of entries w apart: high lane q of h[j + q] and
// h[j + w + q], low of l[j + q] and l[j + w + q].
template <std::size_t L, bool kNewestWins, class V>
[[gnu::always_inline]] inline void pair_extremes(const double* h, const double* l, std::size_t j, std::size_t w,
                                                 V& high, V& low) {
    V a, b, c, d;
    load(a, h + j);
    load(b, h + j + w);
    load(c, l + j);
    load(d, l + j + w);
    keep_extremes<kNewestWins>(a, b, c, d, high, low);
}

// One fold: hi[j] = extreme of h[j], h[j + w] (and lo of l) for j in
// [0, count); in place when (hi, lo) are (h, l): entry j + w is read before
// it is written, as w >= 1 and the steps go up.
template <std::size_t L, bool kNewestWins>
[[gnu::always_inline]] inline void fold_pass(const double* h, const double* l, std::size_t w, std::size_t count,
                                             double* hi, double* lo) {
    using V = typename Lanes<L>::Values;
    std::size_t j = 0;
    for (; j + L <= count; j += L) {
        V x, y;
        pair_extremes<L, kNewestWins>(h, l, j, w, x, y);
        __builtin_memcpy(hi + j, &x, sizeof x);
        __builtin_memcpy(lo + j, &y, sizeof y);
    }
    for (; j < count; ++j) keep_extremes<kNewestWins>(h[j], h[j + w], l[j], l[j + w], hi[j], lo[j]);
}

// Calls emit(i, high, low) with the extremes of the L windows ending at
// i .. i + L − 1 (lane q the window ending at i + q), for i = first,
// first + L, ... below stop; stop − first is a multiple of L, first >= n − 1,
// all values finite. hi and lo hold the table: room for stop − first + n − 1
// doubles each.
template <std::size_t L, bool kNewestWins, class Emit>
[[gnu::always_inline]] inline void table_window_high_low(const double* highs, const double* lows, std::size_t n,
                                                         std::size_t first, std::size_t stop, double* hi, double* lo,
                                                         Emit&& emit) {
    using V = typename Lanes<L>::Values;
    std::size_t span = 1;
    while (span <= n / 2) span *= 2;
    const std::size_t base = first + 1 - n;
    std::size_t valid = stop - base;
    if (span == 1) {
        __builtin_memcpy(hi, highs + base, valid * sizeof(double));
        __builtin_memcpy(lo, lows + base, valid * sizeof(double));
    } else {
        fold_pass<L, kNewestWins>(highs + base, lows + base, 1, valid - 1, hi, lo);
        valid -= 1;
        for (std::size_t w = 2; w < span; w *= 2) {
            fold_pass<L, kNewestWins>(hi, lo, w, valid - w, hi, lo);
            valid -= w;
        }
    }
    const std::size_t newest_span = n - span;
    for (std::size_t i = first; i < stop; i += L) {
        V high, low;
        pair_extremes<L, kNewestWins>(hi, lo, i + 1 - n - base, newest_span, high, low);
        emit(i, high, low);
    }
}

}  // namespace plenko::lanes_of_doubles

/*
 * Marks which bars of a stretch the batch path accepts, writing one byte per bar (1 accepted, 0
 * rejected) and returning how many were rejected. The close kind needs only a finite close; the
 * candle kind needs all five values finite, a non-negative volume, and a high and low that bound
 * the open and close. mark_valid_candles offsets every column by `from` and chooses the loop
 * without volume when that column is null. Each loop adds its flag to a counter rather than
 * branching, so a caller can skip searching for rejected bars when the count is zero.
 */
#include "indicators/core/accepted_bars.hpp"

#include <cmath>
#include <limits>

#include "indicators/core/fma_clones.hpp"

namespace plenko {

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// Finite: false for NaN (every comparison with it is false) and infinities.
inline bool finite(double x) { return std::fabs(x) <= kLargest; }

// validate_candle's six checks without their order: the order only picks
// the message, and the batch path needs none. The checks are combined with
// & rather than && so that the loop has no branch and vectorizes.
inline bool valid_candle(double o, double h, double l, double c, double v) {
    const bool fo = finite(o), fh = finite(h), fl = finite(l), fc = finite(c), fv = finite(v);
    // Example: o=10, h=12, l=9, c=11, v=5 passes; h=8 fails h >= o and h >= c.
    return fo & fh & fl & fc & fv & (v >= 0.0) & (h >= l) & (h >= o) & (h >= c) & (l <= o) & (l <= c);
}

}  // namespace

PLENKO_WIDE_CLONES std::size_t mark_finite_closes(const double* __restrict close, std::size_t count,
                                                  std::uint8_t* __restrict ok) {
    std::size_t accepted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const bool f = finite(close[i]);
        ok[i] = f;
        accepted += f;
    }
    // Example: five closes with one NaN give accepted = 4, so 1 is returned.
    return count - accepted;
}

namespace {

PLENKO_WIDE_CLONES std::size_t mark_candles(const double* __restrict o, const double* __restrict h,
                                            const double* __restrict l, const double* __restrict c,
                                            const double* __restrict v, std::size_t count,
                                            std::uint8_t* __restrict ok) {
    std::size_t accepted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const bool f = valid_candle(o[i], h[i], l[i], c[i], v[i]);
        ok[i] = f;
        accepted += f;
    }
    return count - accepted;
}

// Volume is fed as 0.0, which is finite and >= 0, so only the four prices decide.
PLENKO_WIDE_CLONES std::size_t mark_candles_without_volume(const double* __restrict o, const double* __restrict h,
                                                           const double* __restrict l, const double* __restrict c,
                                                           std::size_t count, std::uint8_t* __restrict ok) {
    std::size_t accepted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const bool f = valid_candle(o[i], h[i], l[i], c[i], 0.0);
        ok[i] = f;
        accepted += f;
    }
    return count - accepted;
}

}  // namespace

std::size_t mark_valid_candles(const CandleColumns& bars, std::size_t from, std::size_t count, std::uint8_t* ok) {
    // The null check comes first so that bars.volume + from is never computed from a null pointer.
    if (bars.volume == nullptr) {
        return mark_candles_without_volume(bars.open + from, bars.high + from, bars.low + from, bars.close + from,
                                           count, ok);
    }
    return mark_candles(bars.open + from, bars.high + from, bars.low + from, bars.close + from, bars.volume + from,
                        count, ok);
}

}  // namespace plenko

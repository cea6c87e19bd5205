#include "indicators/blocks/window_midpoints.hpp"

#include "indicators/blocks/double_lanes.hpp"
#include "indicators/blocks/midpoint.hpp"

namespace plenko {

namespace {

using namespace lanes_of_doubles;

// The window ending at highs[i] (and lows[i]) scanned as the rules scan it.
double scanned_midpoint(const double* highs, const double* lows, std::size_t n, std::size_t i) {
    const std::size_t first = i + 1 - n;
    double high = highs[first];
    double low = lows[first];
    for (std::size_t k = first + 1; k <= i; ++k) {
        if (highs[k] > high) high = highs[k];
        if (lows[k] < low) low = lows[k];
    }
    return safe_midpoint(high, low);
}

// L windows per step: lane l holds the window ending at i + l. Finite values
// compare the same in any lane, and safe_midpoint's arithmetic is done lane
// by lane, so every lane has the bits of the scalar code.
template <std::size_t L>
[[gnu::always_inline]] inline void midpoints(const double* highs, const double* lows, std::size_t n, std::size_t begin,
                                             std::size_t end, double* out) {
    using V = typename Lanes<L>::Values;
    using M = typename Lanes<L>::Mask;
    V half, limit, zero;
    splat(half, 0.5);
    splat(limit, kHalfMaxDouble);
    splat(zero, 0.0);
    std::size_t i = begin;
    for (; i + L <= end; i += L) {
        const double* const h = highs + (i + 1 - n);
        const double* const l = lows + (i + 1 - n);
        V hi, lo;
        window_high_low(h, l, n, hi, lo);
        // safe_midpoint: the plain form while both magnitudes are at most
        // half the largest double.
        const V ahi = hi < zero ? -hi : hi;
        const V alo = lo < zero ? -lo : lo;
        const V plain = (hi + lo) * half;
        const V split = hi * half + lo * half;
        const V mid = ((ahi <= limit) & (alo <= limit)) ? plain : split;
        __builtin_memcpy(out + i, &mid, sizeof mid);
        const M zeros = (hi == zero) | (lo == zero);
        long long any = 0;
        for (std::size_t q = 0; q < L; ++q) any |= zeros[q];
        if (any != 0) [[unlikely]] {
            for (std::size_t q = 0; q < L; ++q) {
                if (zeros[q] != 0) out[i + q] = scanned_midpoint(highs, lows, n, i + q);
            }
        }
    }
    for (; i < end; ++i) out[i] = scanned_midpoint(highs, lows, n, i);
}

#if defined(__GNUC__) && defined(__x86_64__)
[[gnu::target("avx")]] void midpoints_avx(const double* highs, const double* lows, std::size_t n, std::size_t begin,
                                          std::size_t end, double* out) {
    midpoints<4>(highs, lows, n, begin, end, out);
}

#endif

}  // namespace

void window_midpoints(const double* highs, const double* lows, std::size_t n, std::size_t begin, std::size_t end,
                      double* out) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (has_avx()) {
        midpoints_avx(highs, lows, n, begin, end, out);
        return;
    }
#endif
    midpoints<2>(highs, lows, n, begin, end, out);
}

}  // namespace plenko

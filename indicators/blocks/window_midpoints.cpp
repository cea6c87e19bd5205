#include "indicators/blocks/window_midpoints.hpp"

#include <memory>
#include <new>

#include "indicators/blocks/double_lanes.hpp"
#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/window_extremes_table.hpp"

namespace plenko {

namespace {

using namespace lanes_of_doubles;

// Blocks of at least this many windows keep the table (two columns of
// block + n − 1 doubles) in the first-level cache for short windows; for
// long ones a block is as long as its windows, so the n − 1 values each
// block shares with the one before are a small part of its work.
constexpr std::size_t kTableBlock = 1024;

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

// L windows per step, the extremes from the table (the oldest of equal
// values holding them, as in the scan above) and safe_midpoint's arithmetic
// lane by lane, so every lane has the bits of the scalar code. The last
// few windows, and every window should the table's memory be refused, are
// scanned one at a time.
template <std::size_t L>
[[gnu::always_inline]] inline void midpoints(const double* highs, const double* lows, std::size_t n, std::size_t begin,
                                             std::size_t end, double* out) {
    using V = typename Lanes<L>::Values;
    V half, limit, zero;
    splat(half, 0.5);
    splat(limit, kHalfMaxDouble);
    splat(zero, 0.0);
    const auto write = [&](std::size_t i, const V& hi, const V& lo) {
        // safe_midpoint: the plain form while both magnitudes are at most
        // half the largest double.
        const V ahi = hi < zero ? -hi : hi;
        const V alo = lo < zero ? -lo : lo;
        const V plain = (hi + lo) * half;
        const V split = hi * half + lo * half;
        const V mid = ((ahi <= limit) & (alo <= limit)) ? plain : split;
        __builtin_memcpy(out + (i - begin), &mid, sizeof mid);
    };
    const std::size_t last = begin + (end - begin) / L * L;
    std::size_t block = n > kTableBlock ? n : kTableBlock;
    block += (L - block % L) % L;
    const std::size_t windows = last - begin;
    const std::size_t room = (windows < block ? windows : block) + n - 1;
    std::size_t i = begin;
    if (windows != 0) {
        const std::unique_ptr<double[]> table(new (std::nothrow) double[2 * room]);
        if (table) {
            for (std::size_t first = begin; first < last; first += block) {
                const std::size_t stop = last - first < block ? last : first + block;
                table_window_high_low<L, false>(highs, lows, n, first, stop, table.get(), table.get() + room, write);
            }
            i = last;
        }
    }
    for (; i < end; ++i) out[i - begin] = scanned_midpoint(highs, lows, n, i);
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

#include "indicators/blocks/window_extremes_scan.hpp"

#include <new>

#include "indicators/blocks/double_lanes.hpp"
#include "indicators/blocks/window_extremes_table.hpp"

namespace plenko {

namespace {

using namespace lanes_of_doubles;

// The window ending at i scanned from its oldest value, a later equal value
// taking over (the newest of equal values holds the extreme).
void scanned_extremes(const double* highs, const double* lows, std::size_t n, std::size_t i, double& high,
                      double& low) {
    const std::size_t first = i + 1 - n;
    high = highs[first];
    low = lows[first];
    for (std::size_t k = first + 1; k <= i; ++k) {
        if (highs[k] >= high) high = highs[k];
        if (lows[k] <= low) low = lows[k];
    }
}

// L windows per step from the table of doubling spans, the newest of equal
// values holding an extreme as in the scan above; the last few windows
// scanned one at a time. highest[k] and lowest[k] for the window ending at
// begin + k; the table has room for end − begin + n − 1 values a column.
template <std::size_t L>
[[gnu::always_inline]] inline void extremes(const double* highs, const double* lows, std::size_t n, std::size_t begin,
                                            std::size_t end, double* highest, double* lowest, double* table_high,
                                            double* table_low) {
    using V = typename Lanes<L>::Values;
    const auto write = [&](std::size_t i, const V& hi, const V& lo) {
        __builtin_memcpy(highest + (i - begin), &hi, sizeof hi);
        __builtin_memcpy(lowest + (i - begin), &lo, sizeof lo);
    };
    const std::size_t last = begin + (end - begin) / L * L;
    if (last > begin) table_window_high_low<L, true>(highs, lows, n, begin, last, table_high, table_low, write);
    for (std::size_t i = last; i < end; ++i) scanned_extremes(highs, lows, n, i, highest[i - begin], lowest[i - begin]);
}

// The window ending at i scanned from its oldest value, a later equal value
// taking over.
void scanned_positions(const double* highs, const double* lows, std::size_t n, std::size_t i, double& max_at,
                       double& min_at) {
    const std::size_t first = i + 1 - n;
    double high = highs[first];
    double low = lows[first];
    std::size_t hi_at = 0, lo_at = 0;
    for (std::size_t k = 1; k < n; ++k) {
        if (highs[first + k] >= high) {
            high = highs[first + k];
            hi_at = k;
        }
        if (lows[first + k] <= low) {
            low = lows[first + k];
            lo_at = k;
        }
    }
    max_at = static_cast<double>(hi_at);
    min_at = static_cast<double>(lo_at);
}

// G groups of L windows per step, lane l of group g the window ending at
// i + g·L + l; positions travel as doubles (exact small integers) beside
// the values. Each window is one chain of dependent compares and blends:
// the groups keep several chains in flight.
template <std::size_t L>
[[gnu::always_inline]] inline void positions(const double* highs, const double* lows, std::size_t n, std::size_t begin,
                                             std::size_t end, double* max_at, double* min_at) {
    using V = typename Lanes<L>::Values;
    constexpr std::size_t G = 3;
    V one;
    splat(one, 1.0);
    std::size_t i = begin;
    for (; i + G * L <= end; i += G * L) {
        const double* const h = highs + (i + 1 - n);
        const double* const l = lows + (i + 1 - n);
        V hi[G], lo[G], hi_at[G] = {}, lo_at[G] = {};
        for (std::size_t g = 0; g < G; ++g) {
            load(hi[g], h + g * L);
            load(lo[g], l + g * L);
        }
        V at = {};
        for (std::size_t k = 1; k < n; ++k) {
            at += one;
            for (std::size_t g = 0; g < G; ++g) {
                V h0, l0;
                load(h0, h + k + g * L);
                load(l0, l + k + g * L);
                const auto hi_take = h0 >= hi[g];
                const auto lo_take = l0 <= lo[g];
                // Which of equal values is kept does not matter here.
                hi[g] = h0 > hi[g] ? h0 : hi[g];
                lo[g] = l0 < lo[g] ? l0 : lo[g];
                hi_at[g] = hi_take ? at : hi_at[g];
                lo_at[g] = lo_take ? at : lo_at[g];
            }
        }
        for (std::size_t g = 0; g < G; ++g) {
            __builtin_memcpy(max_at + i + g * L, &hi_at[g], sizeof hi_at[g]);
            __builtin_memcpy(min_at + i + g * L, &lo_at[g], sizeof lo_at[g]);
        }
    }
    for (; i < end; ++i) scanned_positions(highs, lows, n, i, max_at[i], min_at[i]);
}

#if defined(__GNUC__) && defined(__x86_64__)
[[gnu::target("avx")]] void positions_avx(const double* highs, const double* lows, std::size_t n, std::size_t begin,
                                          std::size_t end, double* max_at, double* min_at) {
    positions<4>(highs, lows, n, begin, end, max_at, min_at);
}

[[gnu::target("avx512f")]] void positions_avx512(const double* highs, const double* lows, std::size_t n,
                                                 std::size_t begin, std::size_t end, double* max_at, double* min_at) {
    positions<8>(highs, lows, n, begin, end, max_at, min_at);
}

[[gnu::target("avx")]] void extremes_avx(const double* highs, const double* lows, std::size_t n, std::size_t begin,
                                         std::size_t end, double* highest, double* lowest, double* table_high,
                                         double* table_low) {
    extremes<4>(highs, lows, n, begin, end, highest, lowest, table_high, table_low);
}
#endif

}  // namespace

WindowExtremesScan::WindowExtremesScan(std::size_t n) : n_(n), stretch_(n > 256 ? n : 256) {
    memory_.reset(new (std::nothrow) double[2 * stretch_ + 2 * (stretch_ + n - 1)]);
}

void WindowExtremesScan::scan(const double* highs, const double* lows, std::size_t begin, std::size_t end) {
    double* const highest = memory_.get();
    double* const lowest = highest + stretch_;
    double* const table_high = lowest + stretch_;
    double* const table_low = table_high + (stretch_ + n_ - 1);
#if defined(__GNUC__) && defined(__x86_64__)
    if (has_avx()) {
        extremes_avx(highs, lows, n_, begin, end, highest, lowest, table_high, table_low);
        return;
    }
#endif
    extremes<2>(highs, lows, n_, begin, end, highest, lowest, table_high, table_low);
}

void scanned_window_extreme_positions(const double* highs, const double* lows, std::size_t n, std::size_t begin,
                                      std::size_t end, double* max_at, double* min_at) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (has_avx512()) {
        positions_avx512(highs, lows, n, begin, end, max_at, min_at);
        return;
    }
    if (has_avx()) {
        positions_avx(highs, lows, n, begin, end, max_at, min_at);
        return;
    }
#endif
    positions<2>(highs, lows, n, begin, end, max_at, min_at);
}

}  // namespace plenko

#pragma once
// Vectors of L doubles for the window scans of batch loops (see
// window_midpoints.cpp, window_extremes_scan.cpp), written with the compiler's
// vector extensions so one source builds for 128-, 256- and 512-bit registers.

#include <cstddef>

namespace plenko::lanes_of_doubles {

template <std::size_t L>
struct Lanes {
    typedef double Values __attribute__((vector_size(8 * L)));
    typedef long long Mask __attribute__((vector_size(8 * L)));
};

// Vectors pass by reference only: a function taking or returning a 256-bit
// vector by value would change its calling convention between the builds
// with and without AVX.
template <class V>
[[gnu::always_inline]] inline void load(V& v, const double* p) {
    __builtin_memcpy(&v, p, sizeof v);
}

template <class V>
[[gnu::always_inline]] inline void splat(V& v, double x) {
    for (std::size_t l = 0; l < sizeof v / sizeof x; ++l) v[l] = x;
}

// The largest of h[0 .. n) and the smallest of l[0 .. n), lane q reading
// from h + q and l + q (so L windows one bar apart side by side). Two
// accumulators each halve the chain of dependent comparisons. Of equal
// values either may be kept: callers look again where that matters (±0).
template <class V>
[[gnu::always_inline]] inline void window_high_low(const double* h, const double* l, std::size_t n, V& hi, V& lo) {
    V hi0, lo0;
    load(hi0, h);
    load(lo0, l);
    V hi1 = hi0;
    V lo1 = lo0;
    std::size_t k = 1;
    for (; k + 2 <= n; k += 2) {
        V h0, l0, h1, l1;
        load(h0, h + k);
        load(l0, l + k);
        load(h1, h + k + 1);
        load(l1, l + k + 1);
        hi0 = h0 > hi0 ? h0 : hi0;
        lo0 = l0 < lo0 ? l0 : lo0;
        hi1 = h1 > hi1 ? h1 : hi1;
        lo1 = l1 < lo1 ? l1 : lo1;
    }
    if (k < n) {
        V h0, l0;
        load(h0, h + k);
        load(l0, l + k);
        hi0 = h0 > hi0 ? h0 : hi0;
        lo0 = l0 < lo0 ? l0 : lo0;
    }
    hi = hi1 > hi0 ? hi1 : hi0;
    lo = lo1 < lo0 ? lo1 : lo0;
}

#if defined(__GNUC__) && defined(__x86_64__)
inline bool has_avx() {
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}

inline bool has_avx512() {
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    return avx512;
}
#endif

}  // namespace plenko::lanes_of_doubles

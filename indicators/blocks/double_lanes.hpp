#pragma once
// Vectors of L doubles for the window scans of batch loops (see
// window_extremes_table.hpp, window_extremes_scan.cpp), written with the
// compiler's vector extensions so one source builds for 128-, 256- and
// 512-bit registers.

#include <cstddef>

namespace plenko::lanes_of_doubles {

template <std::size_t L>
struct Lanes {
    typedef double Values __attribute__((vector_size(8 * L)));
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

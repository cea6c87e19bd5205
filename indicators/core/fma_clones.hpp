#pragma once
// Without a target flag std::fma is a call into the math library. A function
// marked PLENKO_FMA_CLONES is built twice, once plain and once for processors
// with a fused multiply-add instruction, and the loader picks one. Both give
// the same bits: an fma rounds once either way, and nothing else is fused
// (-ffp-contract=off). GCC on x86-64 ELF only; elsewhere it is one plain build.
//
// A column kernel marked PLENKO_WIDE_CLONES is built for 512-bit, 256-bit and
// baseline vectors. Only lane-wise work is vectorized (sums are never
// reassociated without fast-math), and an IEEE add, multiply, divide, square
// root or comparison gives the same bits in any lane of any width.

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define PLENKO_FMA_CLONES __attribute__((target_clones("fma", "default")))
#if __GNUC__ >= 12
#define PLENKO_WIDE_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define PLENKO_WIDE_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#endif
#else
#define PLENKO_FMA_CLONES
#define PLENKO_WIDE_CLONES
#endif

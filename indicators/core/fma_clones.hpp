#pragma once
// Without a target flag std::fma is a call into the math library. A function
// marked PLENKO_FMA_CLONES is built twice, once plain and once for processors
// with a fused multiply-add instruction, and the loader picks one. Both give
// the same bits: an fma rounds once either way, and nothing else is fused
// (-ffp-contract=off). GCC on x86-64 ELF only; elsewhere it is one plain build.

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define PLENKO_FMA_CLONES __attribute__((target_clones("fma", "default")))
#else
#define PLENKO_FMA_CLONES
#endif

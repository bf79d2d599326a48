// Pixel-row loops that the compiler widens into vector instructions: on x86-64 they are built
// twice, for the baseline and for AVX2, and the loader picks the one the processor runs (an
// indirect function). Put WIDE_LOOP before such a function's definition; it must not be
// inline.
#pragma once

#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__)
#define WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define WIDE_LOOP
#endif

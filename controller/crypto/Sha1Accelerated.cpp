// SHA-1 compression on the x86 SHA extensions: four rounds per instruction, with the message
// schedule computed in vector registers beside them.
#include "controller/crypto/Sha1Kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define SKY_SHA_TARGET __attribute__((target("sha,sse4.1")))

namespace {

// One group of four rounds in the steady state: Ex takes the message words of this group,
// Ey keeps the state for the next, and the schedule advances by one vector.
#define SKY_STEP(f, ex, ey, cur, next, after, prev)  \
  ex = _mm_sha1nexte_epu32(ex, cur);                 \
  ey = abcd;                                         \
  next = _mm_sha1msg2_epu32(next, cur);              \
  abcd = _mm_sha1rnds4_epu32(abcd, ex, f);           \
  prev = _mm_sha1msg1_epu32(prev, cur);              \
  after = _mm_xor_si128(after, cur);

SKY_SHA_TARGET inline void Compress(DWORD state[5], const DWORD words[16]) {
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
  const __m128i abcdSave = abcd;
  const __m128i eSave = e0;
  // The instructions want the first word in the highest lane.
  __m128i m0 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 0)), 0x1B);
  __m128i m1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 4)), 0x1B);
  __m128i m2 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 8)), 0x1B);
  __m128i m3 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 12)), 0x1B);
  __m128i e1;

  // Rounds 0-11: the schedule is still being primed.
  e0 = _mm_add_epi32(e0, m0);
  e1 = abcd;
  abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
  e1 = _mm_sha1nexte_epu32(e1, m1);
  e0 = abcd;
  abcd = _mm_sha1rnds4_epu32(abcd, e1, 0);
  m0 = _mm_sha1msg1_epu32(m0, m1);
  e0 = _mm_sha1nexte_epu32(e0, m2);
  e1 = abcd;
  abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
  m1 = _mm_sha1msg1_epu32(m1, m2);
  m0 = _mm_xor_si128(m0, m2);

  // Rounds 12-79, four at a time; the schedule work past round 71 is unused and harmless.
  SKY_STEP(0, e1, e0, m3, m0, m1, m2)  // 12
  SKY_STEP(0, e0, e1, m0, m1, m2, m3)  // 16
  SKY_STEP(1, e1, e0, m1, m2, m3, m0)  // 20
  SKY_STEP(1, e0, e1, m2, m3, m0, m1)  // 24
  SKY_STEP(1, e1, e0, m3, m0, m1, m2)  // 28
  SKY_STEP(1, e0, e1, m0, m1, m2, m3)  // 32
  SKY_STEP(1, e1, e0, m1, m2, m3, m0)  // 36
  SKY_STEP(2, e0, e1, m2, m3, m0, m1)  // 40
  SKY_STEP(2, e1, e0, m3, m0, m1, m2)  // 44
  SKY_STEP(2, e0, e1, m0, m1, m2, m3)  // 48
  SKY_STEP(2, e1, e0, m1, m2, m3, m0)  // 52
  SKY_STEP(2, e0, e1, m2, m3, m0, m1)  // 56
  SKY_STEP(3, e1, e0, m3, m0, m1, m2)  // 60
  SKY_STEP(3, e0, e1, m0, m1, m2, m3)  // 64
  SKY_STEP(3, e1, e0, m1, m2, m3, m0)  // 68
  SKY_STEP(3, e0, e1, m2, m3, m0, m1)  // 72
  SKY_STEP(3, e1, e0, m3, m0, m1, m2)  // 76

  e0 = _mm_sha1nexte_epu32(e0, eSave);
  abcd = _mm_add_epi32(abcd, abcdSave);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
  state[4] = static_cast<DWORD>(_mm_extract_epi32(e0, 3));
}

#undef SKY_STEP

}  // namespace

bool Sha1AcceleratedAvailable() {
  static const bool available = __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1");
  return available;
}

SKY_SHA_TARGET void Sha1CompressAccelerated(DWORD state[5], const DWORD words[16]) {
  Compress(state, words);
}

SKY_SHA_TARGET void Sha1CompressAccelerated2(DWORD stateA[5], const DWORD wordsA[16],
                                             DWORD stateB[5], const DWORD wordsB[16]) {
  Compress(stateA, wordsA);
  Compress(stateB, wordsB);
}

#else

bool Sha1AcceleratedAvailable() { return false; }
void Sha1CompressAccelerated(DWORD state[5], const DWORD words[16]) { Sha1CompressPortable(state, words); }
void Sha1CompressAccelerated2(DWORD stateA[5], const DWORD wordsA[16], DWORD stateB[5],
                              const DWORD wordsB[16]) {
  Sha1CompressPortable2(stateA, wordsA, stateB, wordsB);
}

#endif

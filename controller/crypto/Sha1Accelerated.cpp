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

// The same four rounds for two independent chains A and B, instruction by instruction: each
// round instruction waits several cycles for the one before it in its own chain, and the
// other chain's instruction fills that wait.
#define SKY_STEP2(f, ex, ey, cur, next, after, prev)          \
  ex##A = _mm_sha1nexte_epu32(ex##A, cur##A);                 \
  ex##B = _mm_sha1nexte_epu32(ex##B, cur##B);                 \
  ey##A = abcdA;                                              \
  ey##B = abcdB;                                              \
  next##A = _mm_sha1msg2_epu32(next##A, cur##A);              \
  next##B = _mm_sha1msg2_epu32(next##B, cur##B);              \
  abcdA = _mm_sha1rnds4_epu32(abcdA, ex##A, f);               \
  abcdB = _mm_sha1rnds4_epu32(abcdB, ex##B, f);               \
  prev##A = _mm_sha1msg1_epu32(prev##A, cur##A);              \
  prev##B = _mm_sha1msg1_epu32(prev##B, cur##B);              \
  after##A = _mm_xor_si128(after##A, cur##A);                 \
  after##B = _mm_xor_si128(after##B, cur##B);

SKY_SHA_TARGET inline __m128i LoadState(const DWORD state[5]) {
  return _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
}

SKY_SHA_TARGET inline __m128i LoadWords(const DWORD* words) {
  return _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words)), 0x1B);
}

SKY_SHA_TARGET inline void StoreState(DWORD state[5], __m128i abcd, __m128i e) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
  state[4] = static_cast<DWORD>(_mm_extract_epi32(e, 3));
}

// Two compressions side by side on states and message vectors held in registers: abcd with A
// in the highest lane, e with E in the highest lane and zeros below, the message vectors with
// their first word highest. On return abcd and e are the new states in the same layout.
SKY_SHA_TARGET inline void Compress2Regs(__m128i& abcdA, __m128i& eA, __m128i m0A, __m128i m1A,
                                         __m128i m2A, __m128i m3A, __m128i& abcdB, __m128i& eB,
                                         __m128i m0B, __m128i m1B, __m128i m2B, __m128i m3B) {
  __m128i e0A = eA;
  __m128i e0B = eB;
  const __m128i abcdSaveA = abcdA;
  const __m128i abcdSaveB = abcdB;
  const __m128i eSaveA = eA;
  const __m128i eSaveB = eB;
  __m128i e1A;
  __m128i e1B;

  // Rounds 0-11, as in Compress.
  e0A = _mm_add_epi32(e0A, m0A);
  e0B = _mm_add_epi32(e0B, m0B);
  e1A = abcdA;
  e1B = abcdB;
  abcdA = _mm_sha1rnds4_epu32(abcdA, e0A, 0);
  abcdB = _mm_sha1rnds4_epu32(abcdB, e0B, 0);
  e1A = _mm_sha1nexte_epu32(e1A, m1A);
  e1B = _mm_sha1nexte_epu32(e1B, m1B);
  e0A = abcdA;
  e0B = abcdB;
  abcdA = _mm_sha1rnds4_epu32(abcdA, e1A, 0);
  abcdB = _mm_sha1rnds4_epu32(abcdB, e1B, 0);
  m0A = _mm_sha1msg1_epu32(m0A, m1A);
  m0B = _mm_sha1msg1_epu32(m0B, m1B);
  e0A = _mm_sha1nexte_epu32(e0A, m2A);
  e0B = _mm_sha1nexte_epu32(e0B, m2B);
  e1A = abcdA;
  e1B = abcdB;
  abcdA = _mm_sha1rnds4_epu32(abcdA, e0A, 0);
  abcdB = _mm_sha1rnds4_epu32(abcdB, e0B, 0);
  m1A = _mm_sha1msg1_epu32(m1A, m2A);
  m1B = _mm_sha1msg1_epu32(m1B, m2B);
  m0A = _mm_xor_si128(m0A, m2A);
  m0B = _mm_xor_si128(m0B, m2B);

  SKY_STEP2(0, e1, e0, m3, m0, m1, m2)  // 12
  SKY_STEP2(0, e0, e1, m0, m1, m2, m3)  // 16
  SKY_STEP2(1, e1, e0, m1, m2, m3, m0)  // 20
  SKY_STEP2(1, e0, e1, m2, m3, m0, m1)  // 24
  SKY_STEP2(1, e1, e0, m3, m0, m1, m2)  // 28
  SKY_STEP2(1, e0, e1, m0, m1, m2, m3)  // 32
  SKY_STEP2(1, e1, e0, m1, m2, m3, m0)  // 36
  SKY_STEP2(2, e0, e1, m2, m3, m0, m1)  // 40
  SKY_STEP2(2, e1, e0, m3, m0, m1, m2)  // 44
  SKY_STEP2(2, e0, e1, m0, m1, m2, m3)  // 48
  SKY_STEP2(2, e1, e0, m1, m2, m3, m0)  // 52
  SKY_STEP2(2, e0, e1, m2, m3, m0, m1)  // 56
  SKY_STEP2(3, e1, e0, m3, m0, m1, m2)  // 60
  SKY_STEP2(3, e0, e1, m0, m1, m2, m3)  // 64
  SKY_STEP2(3, e1, e0, m1, m2, m3, m0)  // 68
  SKY_STEP2(3, e0, e1, m2, m3, m0, m1)  // 72
  SKY_STEP2(3, e1, e0, m3, m0, m1, m2)  // 76

  eA = _mm_sha1nexte_epu32(e0A, eSaveA);
  eB = _mm_sha1nexte_epu32(e0B, eSaveB);
  abcdA = _mm_add_epi32(abcdA, abcdSaveA);
  abcdB = _mm_add_epi32(abcdB, abcdSaveB);
}

SKY_SHA_TARGET inline __m128i LoadE(const DWORD state[5]) {
  return _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
}

SKY_SHA_TARGET inline void Compress2(DWORD stateA[5], const DWORD wordsA[16], DWORD stateB[5],
                                     const DWORD wordsB[16]) {
  __m128i abcdA = LoadState(stateA);
  __m128i abcdB = LoadState(stateB);
  __m128i eA = LoadE(stateA);
  __m128i eB = LoadE(stateB);
  Compress2Regs(abcdA, eA, LoadWords(wordsA + 0), LoadWords(wordsA + 4), LoadWords(wordsA + 8),
                LoadWords(wordsA + 12), abcdB, eB, LoadWords(wordsB + 0), LoadWords(wordsB + 4),
                LoadWords(wordsB + 8), LoadWords(wordsB + 12));
  StoreState(stateA, abcdA, eA);
  StoreState(stateB, abcdB, eB);
}

// The PBKDF2 inner loop of two blocks, each MAC of the previous digest under one key, without
// leaving the registers: the digest of one compression is laid straight into the message
// vectors of the next (digest, 0x80, zeros, the bit length of a pad block plus a digest).
SKY_SHA_TARGET inline void MacChains2(const DWORD inner[5], const DWORD outer[5], DWORD uA[5],
                                      DWORD accA[5], DWORD uB[5], DWORD accB[5],
                                      DWORD iterations) {
  const __m128i innerAbcd = LoadState(inner);
  const __m128i innerE = LoadE(inner);
  const __m128i outerAbcd = LoadState(outer);
  const __m128i outerE = LoadE(outer);
  const __m128i pad = _mm_set_epi32(0, static_cast<int>(0x80000000u), 0, 0);
  const __m128i zero = _mm_setzero_si128();
  const __m128i length = _mm_set_epi32(0, 0, 0, (64 + 20) * 8);
  __m128i uAbcdA = LoadState(uA);
  __m128i uEA = LoadE(uA);
  __m128i uAbcdB = LoadState(uB);
  __m128i uEB = LoadE(uB);
  __m128i accAbcdA = LoadState(accA);
  __m128i accEA = LoadE(accA);
  __m128i accAbcdB = LoadState(accB);
  __m128i accEB = LoadE(accB);
  for (DWORD n = 1; n < iterations; ++n) {
    __m128i abcdA = innerAbcd;
    __m128i eA = innerE;
    __m128i abcdB = innerAbcd;
    __m128i eB = innerE;
    Compress2Regs(abcdA, eA, uAbcdA, _mm_or_si128(uEA, pad), zero, length, abcdB, eB, uAbcdB,
                  _mm_or_si128(uEB, pad), zero, length);
    uAbcdA = outerAbcd;
    uEA = outerE;
    uAbcdB = outerAbcd;
    uEB = outerE;
    Compress2Regs(uAbcdA, uEA, abcdA, _mm_or_si128(eA, pad), zero, length, uAbcdB, uEB, abcdB,
                  _mm_or_si128(eB, pad), zero, length);
    accAbcdA = _mm_xor_si128(accAbcdA, uAbcdA);
    accEA = _mm_xor_si128(accEA, uEA);
    accAbcdB = _mm_xor_si128(accAbcdB, uAbcdB);
    accEB = _mm_xor_si128(accEB, uEB);
  }
  StoreState(uA, uAbcdA, uEA);
  StoreState(uB, uAbcdB, uEB);
  StoreState(accA, accAbcdA, accEA);
  StoreState(accB, accAbcdB, accEB);
}

#undef SKY_STEP2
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
  Compress2(stateA, wordsA, stateB, wordsB);
}

SKY_SHA_TARGET void Sha1MacChainsAccelerated2(const DWORD inner[5], const DWORD outer[5],
                                              DWORD uA[5], DWORD accA[5], DWORD uB[5],
                                              DWORD accB[5], DWORD iterations) {
  MacChains2(inner, outer, uA, accA, uB, accB, iterations);
}

#else

bool Sha1AcceleratedAvailable() { return false; }
void Sha1CompressAccelerated(DWORD state[5], const DWORD words[16]) { Sha1CompressPortable(state, words); }
void Sha1CompressAccelerated2(DWORD stateA[5], const DWORD wordsA[16], DWORD stateB[5],
                              const DWORD wordsB[16]) {
  Sha1CompressPortable2(stateA, wordsA, stateB, wordsB);
}
// Never reached: callers ask Sha1AcceleratedAvailable() first.
void Sha1MacChainsAccelerated2(const DWORD*, const DWORD*, DWORD*, DWORD*, DWORD*, DWORD*, DWORD) {}

#endif

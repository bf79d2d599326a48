/*
 * Hashes byte streams with SHA-1 and offers the bare compression step to callers that prepare
 * their own blocks. Sha1Init, Sha1Update and Sha1Final must be called in that order on a context.
 * Update buffers partial blocks and compresses full ones, and Final adds the padding and length.
 * Byte blocks are turned into big-endian words by Sha1Transform, and then the word-level functions
 * pick the accelerated or portable kernel at run time, so both kernels must give identical
 * results.
 */
#include "controller/crypto/Sha1.h"

#include <cstring>

#include "controller/crypto/Sha1Kernels.h"

namespace {

constexpr DWORD kInitialState[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                    0xC3D2E1F0u};

// n must be 1 to 31, because a count of 0 would shift by 32, which is undefined for a 32-bit
// value. The rounds use 1, 5 and 30.
inline DWORD Rol(DWORD v, int n) { return (v << n) | (v >> (32 - n)); }

inline DWORD LoadBe32(const BYTE* p) {
  return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) |
         (static_cast<DWORD>(p[2]) << 8) | static_cast<DWORD>(p[3]);
}

inline void StoreBe32(DWORD v, BYTE* p) {
  p[0] = static_cast<BYTE>(v >> 24);
  p[1] = static_cast<BYTE>(v >> 16);
  p[2] = static_cast<BYTE>(v >> 8);
  p[3] = static_cast<BYTE>(v);
}

}  // namespace

// The schedule is kept as a 16-word ring (w[t] = rol1(w[t-3] ^ w[t-8] ^ w[t-14] ^ w[t-16])),
// which is the 80-word schedule without its memory traffic; the rounds are unrolled so the
// compiler can keep the five working words in registers.
void Sha1CompressPortable(DWORD state[5], const DWORD words[16]) {
  // A private copy is needed because the schedule overwrites the ring as it advances.
  DWORD w[16];
  for (int i = 0; i < 16; ++i) w[i] = words[i];
  // The rounds work on copies, since the old state has to be added back in at the end.
  DWORD a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];

// Adding 13, 8 and 2 modulo 16 is the same as going back 3, 8 and 14 words. For t = 16 it mixes
// w[13], w[8], w[2] and w[0], then replaces w[0], which no later round needs. The macro writes to
// the ring, so it has to be evaluated exactly once per round and in round order.
#define SKY_W(t) (w[(t) & 15] = Rol(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t) & 15], 1))
// Nothing is moved between variables: the new leading word is built in e, and the next round is
// called with the names rotated by one.
#define SKY_R(f, k, t, wt, a, b, c, d, e) \
  e += Rol(a, 5) + (f) + (k) + (wt);      \
  b = Rol(b, 30);
// Picks the bit of c where b is 1 and the bit of d where b is 0.
#define SKY_F1(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SKY_F2(b, c, d) ((b) ^ (c) ^ (d))
// Gives the majority bit of b, c and d.
#define SKY_F3(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))
// Rounds 0 to 15 read the message words directly. From round 16 on, SKY_W computes each word just
// before it is used.
#define SKY_R0(a, b, c, d, e, t) SKY_R(SKY_F1(b, c, d), 0x5A827999u, t, w[t], a, b, c, d, e)
#define SKY_R1(a, b, c, d, e, t) SKY_R(SKY_F1(b, c, d), 0x5A827999u, t, SKY_W(t), a, b, c, d, e)
#define SKY_R2(a, b, c, d, e, t) SKY_R(SKY_F2(b, c, d), 0x6ED9EBA1u, t, SKY_W(t), a, b, c, d, e)
#define SKY_R3(a, b, c, d, e, t) SKY_R(SKY_F3(b, c, d), 0x8F1BBCDCu, t, SKY_W(t), a, b, c, d, e)
#define SKY_R4(a, b, c, d, e, t) SKY_R(SKY_F2(b, c, d), 0xCA62C1D6u, t, SKY_W(t), a, b, c, d, e)
// After five rounds the names are back where they began, so every group can start from a again.
#define SKY_FIVE(R, t)          \
  R(a, b, c, d, e, (t) + 0)     \
  R(e, a, b, c, d, (t) + 1)     \
  R(d, e, a, b, c, (t) + 2)     \
  R(c, d, e, a, b, (t) + 3)     \
  R(b, c, d, e, a, (t) + 4)

  // The switch to computed words at round 16 falls inside a group of five, so rounds 15 to 19 are
  // written out by hand with the same rotation. The 80 rounds make 16 full rotations, which leaves
  // a to e lined up with state[0] to state[4].
  SKY_FIVE(SKY_R0, 0)
  SKY_FIVE(SKY_R0, 5)
  SKY_FIVE(SKY_R0, 10)
  SKY_R0(a, b, c, d, e, 15)
  SKY_R1(e, a, b, c, d, 16)
  SKY_R1(d, e, a, b, c, 17)
  SKY_R1(c, d, e, a, b, 18)
  SKY_R1(b, c, d, e, a, 19)
  SKY_FIVE(SKY_R2, 20)
  SKY_FIVE(SKY_R2, 25)
  SKY_FIVE(SKY_R2, 30)
  SKY_FIVE(SKY_R2, 35)
  SKY_FIVE(SKY_R3, 40)
  SKY_FIVE(SKY_R3, 45)
  SKY_FIVE(SKY_R3, 50)
  SKY_FIVE(SKY_R3, 55)
  SKY_FIVE(SKY_R4, 60)
  SKY_FIVE(SKY_R4, 65)
  SKY_FIVE(SKY_R4, 70)
  SKY_FIVE(SKY_R4, 75)

#undef SKY_FIVE
#undef SKY_R4
#undef SKY_R3
#undef SKY_R2
#undef SKY_R1
#undef SKY_R0
#undef SKY_F3
#undef SKY_F2
#undef SKY_F1
#undef SKY_R
#undef SKY_W

  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

// Gives the same results as two Sha1CompressPortable calls, with each round done for A and then
// for B. The two states must be separate arrays, as both are loaded before either is written.
void Sha1CompressPortable2(DWORD stateA[5], const DWORD wordsA[16], DWORD stateB[5],
                           const DWORD wordsB[16]) {
  DWORD w0[16];
  DWORD w1[16];
  for (int i = 0; i < 16; ++i) {
    w0[i] = wordsA[i];
    w1[i] = wordsB[i];
  }
  DWORD a0 = stateA[0], b0 = stateA[1], c0 = stateA[2], d0 = stateA[3], e0 = stateA[4];
  DWORD a1 = stateB[0], b1 = stateB[1], c1 = stateB[2], d1 = stateB[3], e1 = stateB[4];

#define SKY_W(w, t) (w[(t) & 15] = Rol(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t) & 15], 1))
#define SKY_LANE(f, k, wt, a, b, c, d, e) \
  e += Rol(a, 5) + (f(b, c, d)) + (k) + (wt); \
  b = Rol(b, 30);
#define SKY_F1(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SKY_F2(b, c, d) ((b) ^ (c) ^ (d))
#define SKY_F3(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))
// Pasting 0 or 1 onto the names selects the lane, so an argument e becomes e0 and then e1. The
// rotation in SKY_FIVE therefore serves both lanes.
#define SKY_BOTH(f, k, w0t, w1t, a, b, c, d, e)          \
  SKY_LANE(f, k, w0t, a##0, b##0, c##0, d##0, e##0)     \
  SKY_LANE(f, k, w1t, a##1, b##1, c##1, d##1, e##1)
#define SKY_R0(a, b, c, d, e, t) SKY_BOTH(SKY_F1, 0x5A827999u, w0[t], w1[t], a, b, c, d, e)
#define SKY_R1(a, b, c, d, e, t) SKY_BOTH(SKY_F1, 0x5A827999u, SKY_W(w0, t), SKY_W(w1, t), a, b, c, d, e)
#define SKY_R2(a, b, c, d, e, t) SKY_BOTH(SKY_F2, 0x6ED9EBA1u, SKY_W(w0, t), SKY_W(w1, t), a, b, c, d, e)
#define SKY_R3(a, b, c, d, e, t) SKY_BOTH(SKY_F3, 0x8F1BBCDCu, SKY_W(w0, t), SKY_W(w1, t), a, b, c, d, e)
#define SKY_R4(a, b, c, d, e, t) SKY_BOTH(SKY_F2, 0xCA62C1D6u, SKY_W(w0, t), SKY_W(w1, t), a, b, c, d, e)
#define SKY_FIVE(R, t)      \
  R(a, b, c, d, e, (t) + 0) \
  R(e, a, b, c, d, (t) + 1) \
  R(d, e, a, b, c, (t) + 2) \
  R(c, d, e, a, b, (t) + 3) \
  R(b, c, d, e, a, (t) + 4)

  SKY_FIVE(SKY_R0, 0)
  SKY_FIVE(SKY_R0, 5)
  SKY_FIVE(SKY_R0, 10)
  SKY_R0(a, b, c, d, e, 15)
  SKY_R1(e, a, b, c, d, 16)
  SKY_R1(d, e, a, b, c, 17)
  SKY_R1(c, d, e, a, b, 18)
  SKY_R1(b, c, d, e, a, 19)
  SKY_FIVE(SKY_R2, 20)
  SKY_FIVE(SKY_R2, 25)
  SKY_FIVE(SKY_R2, 30)
  SKY_FIVE(SKY_R2, 35)
  SKY_FIVE(SKY_R3, 40)
  SKY_FIVE(SKY_R3, 45)
  SKY_FIVE(SKY_R3, 50)
  SKY_FIVE(SKY_R3, 55)
  SKY_FIVE(SKY_R4, 60)
  SKY_FIVE(SKY_R4, 65)
  SKY_FIVE(SKY_R4, 70)
  SKY_FIVE(SKY_R4, 75)

#undef SKY_FIVE
#undef SKY_R4
#undef SKY_R3
#undef SKY_R2
#undef SKY_R1
#undef SKY_R0
#undef SKY_BOTH
#undef SKY_F3
#undef SKY_F2
#undef SKY_F1
#undef SKY_LANE
#undef SKY_W

  stateA[0] += a0;
  stateA[1] += b0;
  stateA[2] += c0;
  stateA[3] += d0;
  stateA[4] += e0;
  stateB[0] += a1;
  stateB[1] += b1;
  stateB[2] += c1;
  stateB[3] += d1;
  stateB[4] += e1;
}

void Sha1TransformWords(DWORD state[5], const DWORD words[16]) {
  if (Sha1AcceleratedAvailable()) {
    Sha1CompressAccelerated(state, words);
  } else {
    Sha1CompressPortable(state, words);
  }
}

void Sha1TransformWords2(DWORD stateA[5], const DWORD wordsA[16], DWORD stateB[5],
                         const DWORD wordsB[16]) {
  if (Sha1AcceleratedAvailable()) {
    Sha1CompressAccelerated2(stateA, wordsA, stateB, wordsB);
  } else {
    Sha1CompressPortable2(stateA, wordsA, stateB, wordsB);
  }
}

void Sha1Transform(DWORD state[5], const BYTE block[kSha1BlockSize]) {
  DWORD words[16];
  // Reading byte by byte makes the result independent of the machine's byte order and of the
  // block's alignment.
  for (int i = 0; i < 16; ++i) words[i] = LoadBe32(block + 4 * i);
  Sha1TransformWords(state, words);
}

void Sha1Init(SHA1_CONTEXT* ctx) {
  std::memcpy(ctx->state, kInitialState, sizeof kInitialState);
  ctx->byteCount = 0;
  std::memset(ctx->buffer, 0, sizeof ctx->buffer);
}

void Sha1Update(SHA1_CONTEXT* ctx, const BYTE* data, std::size_t length) {
  // Must be read before byteCount grows, since it is the fill level left by earlier calls.
  std::size_t used = static_cast<std::size_t>(ctx->byteCount % kSha1BlockSize);
  ctx->byteCount += length;
  if (used != 0) {
    // With 60 bytes waiting and 10 arriving, 4 complete the block, which is compressed, and the
    // other 6 go to the start of the buffer below.
    const std::size_t take = length < kSha1BlockSize - used ? length : kSha1BlockSize - used;
    std::memcpy(ctx->buffer + used, data, take);
    data += take;
    length -= take;
    used += take;
    if (used < kSha1BlockSize) return;
    Sha1Transform(ctx->state, ctx->buffer);
  }
  // Full blocks are compressed straight from the caller's data. The buffer is empty by now, so the
  // remainder can be stored at offset 0.
  for (; length >= kSha1BlockSize; data += kSha1BlockSize, length -= kSha1BlockSize) {
    Sha1Transform(ctx->state, data);
  }
  if (length != 0) std::memcpy(ctx->buffer, data, length);
}

void Sha1Final(SHA1_CONTEXT* ctx, BYTE digest[kSha1DigestSize]) {
  const ULONGLONG bits = ctx->byteCount * 8;
  std::size_t used = static_cast<std::size_t>(ctx->byteCount % kSha1BlockSize);
  // At most 63 bytes are waiting, so there is always room for this marker.
  ctx->buffer[used++] = 0x80;
  // The last 8 bytes are kept for the length. A 55-byte message brings used to 56 and still fits
  // in one block, while 56 bytes bring it to 57 and need a second one.
  if (used > kSha1BlockSize - 8) {
    std::memset(ctx->buffer + used, 0, kSha1BlockSize - used);
    Sha1Transform(ctx->state, ctx->buffer);
    used = 0;
  }
  std::memset(ctx->buffer + used, 0, kSha1BlockSize - 8 - used);
  StoreBe32(static_cast<DWORD>(bits >> 32), ctx->buffer + 56);
  StoreBe32(static_cast<DWORD>(bits), ctx->buffer + 60);
  Sha1Transform(ctx->state, ctx->buffer);
  for (int i = 0; i < 5; ++i) StoreBe32(ctx->state[i], digest + 4 * i);
  // Has to follow the digest output, because it resets the state. It also clears the message bytes
  // left in the buffer.
  Sha1Init(ctx);
}

/*
 * Computes HMAC-SHA1 from two saved SHA-1 states instead of from the key itself. The constructor
 * folds the key into one 64-byte block, runs its inner and outer pad forms through one compression
 * each and keeps only the resulting states. The MAC methods start from copies of those states and
 * leave them unchanged, so one key object can serve many messages. Byte messages go through the
 * streaming hash, while 20-byte digests held as words go straight to the compression functions.
 */
#include "controller/crypto/HmacSha1Key.h"

#include <cstring>

#include "controller/crypto/Sha1Kernels.h"

namespace {

constexpr BYTE kInnerPad = 0x36;
constexpr BYTE kOuterPad = 0x5C;
// Bits hashed by the time a 20-byte message has been padded: one pad block plus the message.
constexpr DWORD kPaddedDigestBits = (kSha1BlockSize + kSha1DigestSize) * 8;

// Writing through a volatile pointer keeps the compiler from dropping these stores as dead when
// the buffer is about to go out of scope.
void SecureZero(void* p, std::size_t n) {
  volatile BYTE* b = static_cast<volatile BYTE*>(p);
  while (n--) *b++ = 0;
}

void StateToDigest(const DWORD state[5], BYTE digest[kSha1DigestSize]) {
  for (int i = 0; i < 5; ++i) {
    digest[4 * i] = static_cast<BYTE>(state[i] >> 24);
    digest[4 * i + 1] = static_cast<BYTE>(state[i] >> 16);
    digest[4 * i + 2] = static_cast<BYTE>(state[i] >> 8);
    digest[4 * i + 3] = static_cast<BYTE>(state[i]);
  }
}

// The last block of a message of one pad block plus a digest: the digest, 0x80, zeros, length.
void DigestBlock(const DWORD digest[5], DWORD block[16]) {
  for (int i = 0; i < 5; ++i) block[i] = digest[i];
  block[5] = 0x80000000u;
  for (int i = 6; i < 15; ++i) block[i] = 0;
  // (64 + 20) * 8 = 672 bits. The high half of the length, block[14], was zeroed by the loop
  // above.
  block[15] = kPaddedDigestBits;
}

}  // namespace

HmacSha1Key::HmacSha1Key(std::size_t keyLength, const BYTE* key) {
  BYTE block[kSha1BlockSize] = {};
  // A key of 65 bytes or more is replaced by its 20-byte digest, and the other 44 bytes of block
  // stay zero. A 64-byte key is used as it is, and an empty key may come with a null pointer
  // because nothing is copied.
  if (keyLength > kSha1BlockSize) {
    SHA1_CONTEXT ctx;
    Sha1Init(&ctx);
    Sha1Update(&ctx, key, keyLength);
    Sha1Final(&ctx, block);
  } else if (keyLength != 0) {
    std::memcpy(block, key, keyLength);
  }
  BYTE pad[kSha1BlockSize];
  for (std::size_t i = 0; i < kSha1BlockSize; ++i) pad[i] = block[i] ^ kInnerPad;
  SHA1_CONTEXT ctx;
  Sha1Init(&ctx);
  // ctx only supplies the initial state here. It is never updated, so the outer state below starts
  // from the same values.
  std::memcpy(inner_, ctx.state, sizeof inner_);
  Sha1Transform(inner_, pad);
  for (std::size_t i = 0; i < kSha1BlockSize; ++i) pad[i] = block[i] ^ kOuterPad;
  std::memcpy(outer_, ctx.state, sizeof outer_);
  Sha1Transform(outer_, pad);
  SecureZero(block, sizeof block);
  SecureZero(pad, sizeof pad);
}

HmacSha1Key::~HmacSha1Key() {
  SecureZero(inner_, sizeof inner_);
  SecureZero(outer_, sizeof outer_);
}

void HmacSha1Key::Mac(const BYTE* text, std::size_t textLength, const BYTE* tail,
                      std::size_t tailLength, BYTE digest[kSha1DigestSize]) const {
  SHA1_CONTEXT ctx;
  std::memcpy(ctx.state, inner_, sizeof inner_);
  // inner_ already covers the 64-byte pad block. Counting it here puts the right bit length into
  // the padding, and 64 % 64 = 0 makes the buffer start out empty.
  ctx.byteCount = kSha1BlockSize;
  if (textLength != 0) Sha1Update(&ctx, text, textLength);
  if (tailLength != 0) Sha1Update(&ctx, tail, tailLength);
  BYTE innerDigest[kSha1DigestSize];
  Sha1Final(&ctx, innerDigest);

  DWORD words[5];
  for (int i = 0; i < 5; ++i) {
    words[i] = (static_cast<DWORD>(innerDigest[4 * i]) << 24) |
               (static_cast<DWORD>(innerDigest[4 * i + 1]) << 16) |
               (static_cast<DWORD>(innerDigest[4 * i + 2]) << 8) | innerDigest[4 * i + 3];
  }
  DWORD block[16];
  DigestBlock(words, block);
  DWORD state[5];
  std::memcpy(state, outer_, sizeof state);
  Sha1TransformWords(state, block);
  StateToDigest(state, digest);
  SecureZero(&ctx, sizeof ctx);
  SecureZero(innerDigest, sizeof innerDigest);
}

// in and out may be the same array, since in is copied into block before out is written.
void HmacSha1Key::MacDigestWords(const DWORD in[5], DWORD out[5]) const {
  DWORD block[16];
  DigestBlock(in, block);
  DWORD state[5];
  std::memcpy(state, inner_, sizeof state);
  Sha1TransformWords(state, block);
  DigestBlock(state, block);
  std::memcpy(out, outer_, sizeof state);
  Sha1TransformWords(out, block);
}

void HmacSha1Key::MacDigestWords2(const DWORD inA[5], DWORD outA[5], const DWORD inB[5],
                                  DWORD outB[5]) const {
  DWORD blockA[16];
  DWORD blockB[16];
  DigestBlock(inA, blockA);
  DigestBlock(inB, blockB);
  DWORD stateA[5];
  DWORD stateB[5];
  std::memcpy(stateA, inner_, sizeof stateA);
  std::memcpy(stateB, inner_, sizeof stateB);
  Sha1TransformWords2(stateA, blockA, stateB, blockB);
  DigestBlock(stateA, blockA);
  DigestBlock(stateB, blockB);
  std::memcpy(outA, outer_, sizeof stateA);
  std::memcpy(outB, outer_, sizeof stateB);
  Sha1TransformWords2(outA, blockA, outB, blockB);
}

void HmacSha1Key::MacChains2(DWORD uA[5], DWORD accA[5], DWORD uB[5], DWORD accB[5],
                             DWORD iterations) const {
  if (Sha1AcceleratedAvailable()) {
    Sha1MacChainsAccelerated2(inner_, outer_, uA, accA, uB, accB, iterations);
    return;
  }
  // Starts at 1 because u and acc already hold the first MAC, so an iteration count of 0 or 1
  // changes nothing.
  for (DWORD n = 1; n < iterations; ++n) {
    MacDigestWords2(uA, uA, uB, uB);
    for (int i = 0; i < 5; ++i) {
      accA[i] ^= uA[i];
      accB[i] ^= uB[i];
    }
  }
}

#include "controller/crypto/Sha1Kernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "controller/crypto/HmacSha1Key.h"
#include "controller/crypto/Sha1.h"

namespace {

// Every kernel gives the same state for the same block: the portable one, its two-chain form
// and (where the processor has them) the SHA-extension ones. The vectors elsewhere run through
// whichever this machine picks; this holds the others to it. The two chains start from
// different states, so a two-chain kernel that mixes up its chains cannot pass.
TEST(Sha1Kernels, AllAgreeOnRandomBlocks) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 500; ++round) {
    DWORD state[5];
    DWORD state2[5];
    DWORD words[16];
    DWORD words2[16];
    for (DWORD& s : state) s = rng();
    for (DWORD& s : state2) s = rng();
    for (DWORD& w : words) w = rng();
    for (DWORD& w : words2) w = rng();

    DWORD portable[5];
    DWORD portableB[5];
    std::memcpy(portable, state, sizeof state);
    std::memcpy(portableB, state2, sizeof state2);
    Sha1CompressPortable(portable, words);
    Sha1CompressPortable(portableB, words2);

    DWORD pairA[5];
    DWORD pairB[5];
    std::memcpy(pairA, state, sizeof state);
    std::memcpy(pairB, state2, sizeof state2);
    Sha1CompressPortable2(pairA, words, pairB, words2);
    ASSERT_EQ(0, std::memcmp(pairA, portable, sizeof pairA)) << round;
    ASSERT_EQ(0, std::memcmp(pairB, portableB, sizeof pairB)) << round;

    DWORD chosen[5];
    std::memcpy(chosen, state, sizeof state);
    Sha1TransformWords(chosen, words);
    ASSERT_EQ(0, std::memcmp(chosen, portable, sizeof chosen)) << round;

    if (Sha1AcceleratedAvailable()) {
      DWORD fastA[5];
      DWORD fastB[5];
      std::memcpy(fastA, state, sizeof state);
      std::memcpy(fastB, state2, sizeof state2);
      Sha1CompressAccelerated2(fastA, words, fastB, words2);
      ASSERT_EQ(0, std::memcmp(fastA, portable, sizeof fastA)) << round;
      ASSERT_EQ(0, std::memcmp(fastB, portableB, sizeof fastB)) << round;
      DWORD fast[5];
      std::memcpy(fast, state, sizeof state);
      Sha1CompressAccelerated(fast, words);
      ASSERT_EQ(0, std::memcmp(fast, portable, sizeof fast)) << round;
    }
  }
}

// "abc" and the empty message, each padded into one block by hand, through every kernel
// from the initial state: the digests of FIPS 180's examples. The two-chain kernels get the
// two messages side by side, so each chain has its own block.
TEST(Sha1Kernels, EachGivesTheKnownDigestsOfOneBlockMessages) {
  const DWORD initial[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  DWORD abc[16] = {0x61626380u};
  abc[15] = 24;
  DWORD empty[16] = {0x80000000u};
  const DWORD abcDigest[5] = {0xa9993e36u, 0x4706816au, 0xba3e2571u, 0x7850c26cu, 0x9cd0d89du};
  const DWORD emptyDigest[5] = {0xda39a3eeu, 0x5e6b4b0du, 0x3255bfefu, 0x95601890u, 0xafd80709u};

  using One = void (*)(DWORD*, const DWORD*);
  using Two = void (*)(DWORD*, const DWORD*, DWORD*, const DWORD*);
  struct Kernels {
    const char* name;
    One one;
    Two two;
  };
  std::vector<Kernels> kernels = {{"portable", &Sha1CompressPortable, &Sha1CompressPortable2}};
  if (Sha1AcceleratedAvailable()) {
    kernels.push_back({"accelerated", &Sha1CompressAccelerated, &Sha1CompressAccelerated2});
  }
  for (const Kernels& k : kernels) {
    DWORD a[5];
    DWORD b[5];
    std::memcpy(a, initial, sizeof a);
    k.one(a, abc);
    EXPECT_EQ(0, std::memcmp(a, abcDigest, sizeof a)) << k.name << " one chain";
    std::memcpy(a, initial, sizeof a);
    std::memcpy(b, initial, sizeof b);
    k.two(a, abc, b, empty);
    EXPECT_EQ(0, std::memcmp(a, abcDigest, sizeof a)) << k.name << " chain A";
    EXPECT_EQ(0, std::memcmp(b, emptyDigest, sizeof b)) << k.name << " chain B";
  }
}

// The PBKDF2 loop kept in registers gives, for both chains, what one MAC after another through
// memory gives: the same u and the same running XOR, over a few lengths of loop (one pass of
// nothing, one MAC, a few, a whole derivation) and keys of several lengths.
TEST(Sha1Kernels, TheRegisterChainsAgreeWithOneMacAfterAnother) {
  std::mt19937 rng(7);
  for (const std::size_t keyLength : {0u, 8u, 63u, 64u, 100u}) {
    std::vector<BYTE> keyBytes(keyLength);
    for (BYTE& b : keyBytes) b = static_cast<BYTE>(rng());
    const HmacSha1Key key(keyLength, keyBytes.data());
    for (const DWORD iterations : {1u, 2u, 5u, 4096u}) {
      DWORD uA[5], uB[5], accA[5], accB[5];
      for (int i = 0; i < 5; ++i) {
        uA[i] = rng();
        uB[i] = rng();
        accA[i] = rng();
        accB[i] = rng();
      }
      DWORD refUA[5], refUB[5], refAccA[5], refAccB[5];
      std::memcpy(refUA, uA, sizeof uA);
      std::memcpy(refUB, uB, sizeof uB);
      std::memcpy(refAccA, accA, sizeof accA);
      std::memcpy(refAccB, accB, sizeof accB);
      for (DWORD n = 1; n < iterations; ++n) {
        key.MacDigestWords(refUA, refUA);
        key.MacDigestWords(refUB, refUB);
        for (int i = 0; i < 5; ++i) {
          refAccA[i] ^= refUA[i];
          refAccB[i] ^= refUB[i];
        }
      }
      key.MacChains2(uA, accA, uB, accB, iterations);
      EXPECT_EQ(0, std::memcmp(uA, refUA, sizeof uA)) << keyLength << " " << iterations;
      EXPECT_EQ(0, std::memcmp(uB, refUB, sizeof uB)) << keyLength << " " << iterations;
      EXPECT_EQ(0, std::memcmp(accA, refAccA, sizeof accA)) << keyLength << " " << iterations;
      EXPECT_EQ(0, std::memcmp(accB, refAccB, sizeof accB)) << keyLength << " " << iterations;
    }
  }
}

}  // namespace

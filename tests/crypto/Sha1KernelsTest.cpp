#include "controller/crypto/Sha1Kernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "controller/crypto/Sha1.h"

namespace {

// Every kernel gives the same state for the same block: the portable one, its two-chain form
// and (where the processor has them) the SHA-extension ones. The vectors elsewhere run through
// whichever this machine picks; this holds the others to it.
TEST(Sha1Kernels, AllAgreeOnRandomBlocks) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 500; ++round) {
    DWORD state[5];
    DWORD words[16];
    DWORD words2[16];
    for (DWORD& s : state) s = rng();
    for (DWORD& w : words) w = rng();
    for (DWORD& w : words2) w = rng();

    DWORD portable[5];
    DWORD portableB[5];
    std::memcpy(portable, state, sizeof state);
    std::memcpy(portableB, state, sizeof state);
    Sha1CompressPortable(portable, words);
    Sha1CompressPortable(portableB, words2);

    DWORD pairA[5];
    DWORD pairB[5];
    std::memcpy(pairA, state, sizeof state);
    std::memcpy(pairB, state, sizeof state);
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
      std::memcpy(fastB, state, sizeof state);
      Sha1CompressAccelerated2(fastA, words, fastB, words2);
      ASSERT_EQ(0, std::memcmp(fastA, portable, sizeof fastA)) << round;
      ASSERT_EQ(0, std::memcmp(fastB, portableB, sizeof fastB)) << round;
    }
  }
}

}  // namespace

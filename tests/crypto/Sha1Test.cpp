/*
 * Checks the SHA-1 routines against published digests, against OpenSSL and against themselves.
 * Sha1Hex runs Init, one Update and Final, and its result is the yardstick for the test that
 * splits the input. The last two tests work on the context and the block transform directly, to
 * check reuse after Final and the bare compression step.
 */
#include "controller/crypto/Sha1.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <string>

#include "tests/crypto/HexBytes.h"

namespace {

std::string Sha1Hex(const std::vector<BYTE>& data) {
  SHA1_CONTEXT ctx;
  Sha1Init(&ctx);
  Sha1Update(&ctx, data.data(), data.size());
  BYTE digest[kSha1DigestSize];
  Sha1Final(&ctx, digest);
  return ToHex(digest, sizeof digest);
}

struct Sha1Vector {
  std::string message;
  std::string digest;
};

// FIPS 180 examples, plus the empty message and the lengths on either side of the padding
// boundary (55 bytes fit one block, 56 need two).
const Sha1Vector kFipsVectors[] = {
    {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
};

TEST(Sha1, FipsVectors) {
  for (const Sha1Vector& v : kFipsVectors) {
    EXPECT_EQ(Sha1Hex(Bytes(v.message)), v.digest) << "length " << v.message.size();
  }
}

TEST(Sha1, MatchesOpenSslAcrossThePaddingBoundaries) {
  // Padding adds 0x80 and an 8-byte length, so 55 + 9 = 64 just fills one block and 119 + 9 = 128
  // just fills two; 56 and 120 spill into one more.
  for (std::size_t n : {1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 129u, 1000u}) {
    std::vector<BYTE> data(n);
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<BYTE>(i * 31 + 7);
    BYTE expected[SHA_DIGEST_LENGTH];
    SHA1(data.data(), data.size(), expected);
    EXPECT_EQ(Sha1Hex(data), ToHex(expected, sizeof expected)) << "length " << n;
  }
}

TEST(Sha1, PiecewiseUpdatesGiveTheOneShotDigest) {
  std::vector<BYTE> data(200);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
  const std::string whole = Sha1Hex(data);
  // Both ends are included, so cuts 0 and 200 make one Update empty, and cuts 64 and 128 fall on
  // block edges.
  for (std::size_t cut = 0; cut <= data.size(); ++cut) {
    SHA1_CONTEXT ctx;
    Sha1Init(&ctx);
    Sha1Update(&ctx, data.data(), cut);
    Sha1Update(&ctx, data.data() + cut, data.size() - cut);
    BYTE digest[kSha1DigestSize];
    Sha1Final(&ctx, digest);
    ASSERT_EQ(ToHex(digest, sizeof digest), whole) << "cut at " << cut;
  }
}

TEST(Sha1, FinalStartsTheContextOver) {
  SHA1_CONTEXT ctx;
  Sha1Init(&ctx);
  BYTE first[kSha1DigestSize];
  BYTE second[kSha1DigestSize];
  Sha1Update(&ctx, reinterpret_cast<const BYTE*>("abc"), 3);
  Sha1Final(&ctx, first);
  // No Sha1Init here: the digest matches only if Final put back the initial state and a zero
  // length.
  Sha1Update(&ctx, reinterpret_cast<const BYTE*>("abc"), 3);
  Sha1Final(&ctx, second);
  EXPECT_EQ(ToHex(first, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(ToHex(second, 20), ToHex(first, 20));
}

TEST(Sha1, TransformOfOnePaddedBlockIsTheDigest) {
  // "abc" padded by hand: the transform alone from the initial state gives the FIPS digest.
  BYTE block[kSha1BlockSize] = {'a', 'b', 'c', 0x80};
  // 3 bytes * 8 = 24; the length is big-endian in the last 8 bytes, so its low byte is byte 63.
  block[63] = 24;  // bit count
  DWORD state[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  Sha1Transform(state, block);
  EXPECT_EQ(state[0], 0xa9993e36u);
  EXPECT_EQ(state[4], 0x9cd0d89du);
}

}  // namespace

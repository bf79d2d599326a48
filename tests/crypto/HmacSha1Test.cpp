/*
 * Holds HmacSha1 to published vectors and then to OpenSSL's HMAC over the same data. Each result
 * is turned into lowercase hex before it is compared, so a mismatch prints readably. The vectors
 * fix known answers, while the comparison covers key lengths that they leave out.
 */
#include "controller/crypto/HmacSha1.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "tests/crypto/HexBytes.h"

namespace {

// The expected MAC must be lowercase hex, because it is compared with ToHex output as text.
struct HmacVector {
  std::vector<BYTE> key;
  std::vector<BYTE> data;
  std::string mac;
};

std::vector<BYTE> Repeat(BYTE b, std::size_t n) { return std::vector<BYTE>(n, b); }

// RFC 2202, test cases 1 to 7 (6 and 7 with keys longer than a block, hashed first).
const HmacVector kRfc2202[] = {
    {Repeat(0x0b, 20), Bytes("Hi There"), "b617318655057264e28bc0b6fb378c8ef146be00"},
    {Bytes("Jefe"), Bytes("what do ya want for nothing?"), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
    {Repeat(0xaa, 20), Repeat(0xdd, 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
    {FromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), Repeat(0xcd, 50),
     "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
    {Repeat(0x0c, 20), Bytes("Test With Truncation"), "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
    {Repeat(0xaa, 80), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
     "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    {Repeat(0xaa, 80),
     Bytes("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
     "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
};

TEST(HmacSha1, Rfc2202Vectors) {
  int n = 1;
  for (const HmacVector& v : kRfc2202) {
    BYTE mac[kSha1DigestSize];
    // Note the argument order: the key's length comes before its pointer, but the data's length
    // after.
    HmacSha1(v.key.size(), v.key.data(), v.data.data(), v.data.size(), mac);
    EXPECT_EQ(ToHex(mac, sizeof mac), v.mac) << "test case " << n++;
  }
}

TEST(HmacSha1, MatchesOpenSslForKeysAroundTheBlockSize) {
  const std::vector<BYTE> data = Bytes("the quick brown fox jumps over the lazy dog");
  // SHA-1 works on 64-byte blocks. Keys of up to 64 bytes are padded with zeros, while those of 65
  // and 130 are hashed to 20 bytes first, so 63, 64 and 65 test both sides of that switch.
  for (std::size_t keyLength : {0u, 1u, 20u, 63u, 64u, 65u, 130u}) {
    std::vector<BYTE> key(keyLength);
    // Starts at 0xA0 and wraps to 0 at index 96, which only the 130-byte key reaches.
    for (std::size_t i = 0; i < keyLength; ++i) key[i] = static_cast<BYTE>(0xA0 + i);
    BYTE ours[kSha1DigestSize];
    HmacSha1(key.size(), key.data(), data.data(), data.size(), ours);
    unsigned char theirs[EVP_MAX_MD_SIZE];
    unsigned int theirsLength = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), theirs,
         &theirsLength);
    ASSERT_EQ(theirsLength, kSha1DigestSize);
    EXPECT_EQ(ToHex(ours, 20), ToHex(theirs, 20)) << "key length " << keyLength;
  }
}

}  // namespace

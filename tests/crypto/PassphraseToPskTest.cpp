/*
 * Checks the PBKDF2 derivation with HMAC-SHA1 at two levels: single blocks with a chosen iteration
 * count, then the whole passphrase-to-PSK step. Published vectors come first, then OpenSSL serves
 * as the reference for all 40 bytes and for inputs at their limits. The last tests cover refusals,
 * where the function answers FALSE and must leave the caller's buffer alone.
 */
#include "controller/crypto/PassphraseToPsk.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>

#include "tests/crypto/HexBytes.h"

namespace {

struct Pbkdf2Vector {
  std::string password;
  std::string salt;
  DWORD iterations;
  std::string derived;  // block 1, then the first bytes of block 2 where given
};

// RFC 6070 (the case with the 16,777,216 iterations is left to the cross-check's speed).
const Pbkdf2Vector kRfc6070[] = {
    {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
    {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
    {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
    {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
     "3d2eec4fe41c849b80c8d83662c0e44a8b291a96" "4cf2f07038"},
};

TEST(Pbkdf2Sha1Block, Rfc6070Vectors) {
  for (const Pbkdf2Vector& v : kRfc6070) {
    const std::vector<BYTE> salt = Bytes(v.salt);
    std::string derived;
    // PBKDF2 numbers its blocks from 1. Each adds 40 hex digits, so the vector with 50 digits
    // takes two rounds.
    for (DWORD block = 1; derived.size() < v.derived.size(); ++block) {
      BYTE out[kSha1DigestSize];
      Pbkdf2Sha1Block(block, v.password.c_str(), salt.data(), salt.size(), v.iterations, out);
      derived += ToHex(out, sizeof out);
    }
    // Cuts the surplus of the last block: 80 digits are derived for the longest vector, but only
    // 50 are known.
    EXPECT_EQ(derived.substr(0, v.derived.size()), v.derived)
        << v.password << " / " << v.salt << " / " << v.iterations;
  }
}

struct PskVector {
  std::string passphrase;
  std::string ssid;
  std::string psk;
};

// IEEE 802.11i, Annex H.4: passphrase-to-PSK test vectors.
const PskVector kAnnexH4[] = {
    {"password", "IEEE", "f4283b8e6940bc1d97d04814799eeff98ed1b904ac01079fbff2591de6862e91"},
    {"ThisIsAPassword", "ThisIsASSID",
     "0dc0d6eb90555ed6419756b9a15ec3e3209b63df707dd508d14581f8982721af"},
    {std::string(32, 'a'), std::string(32, 'Z'),
     "becb93866bb8c3832cb777c2f559807c8c59afcb6eae734885001300a981cc62"},
};

TEST(PassphraseToPsk, Ieee80211iAnnexH4Vectors) {
  for (const PskVector& v : kAnnexH4) {
    const std::vector<BYTE> ssid = Bytes(v.ssid);
    // Two SHA-1 blocks make 40 bytes, of which the PSK is the first 32. The vectors therefore say
    // nothing about the last 8.
    BYTE out[kPskBufferSize] = {};
    ASSERT_EQ(PassphraseToPsk(v.passphrase.c_str(), ssid.data(), static_cast<ULONG>(ssid.size()), out),
              TRUE);
    EXPECT_EQ(ToHex(out, 32), v.psk) << v.passphrase << " / " << v.ssid;
  }
}

// Both blocks fill the caller's 40 bytes: bytes 32..39 are the start of block 2's tail.
TEST(PassphraseToPsk, FillsBothBlocksAsOpenSslDerivesThem) {
  struct Case {
    std::string passphrase;
    std::string ssid;
  };
  const Case cases[] = {
      {"", "IEEE"},                          // an empty passphrase is accepted
      {"x", ""},                             // an empty SSID too
      {std::string(63, '~'), std::string(32, '\xff')},  // both at their limits
      {"correct horse battery staple", "home-net"},
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> ssid = Bytes(c.ssid);
    // Left uninitialised. The whole buffer is compared, so all 40 bytes have to be written.
    BYTE ours[kPskBufferSize];
    // The passphrase goes in as a C string and ends at its NUL, while the SSID is passed with a
    // length and may hold any bytes.
    ASSERT_EQ(PassphraseToPsk(c.passphrase.c_str(), ssid.data(), static_cast<ULONG>(ssid.size()), ours),
              TRUE);
    BYTE theirs[kPskBufferSize];
    // Asks for 40 bytes as well, with the same 4096 iterations, so that the second block is
    // compared to its end.
    ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(c.passphrase.data(), static_cast<int>(c.passphrase.size()),
                                     ssid.data(), static_cast<int>(ssid.size()), 4096,
                                     sizeof theirs, theirs),
              1);
    EXPECT_EQ(ToHex(ours, sizeof ours), ToHex(theirs, sizeof theirs))
        << "passphrase length " << c.passphrase.size() << ", SSID length " << c.ssid.size();
  }
}

TEST(PassphraseToPsk, RefusesWhatDoesNotFitWithOutputUntouched) {
  // Named locals, because the table keeps only their c_str() pointers.
  const std::string ok63(63, 'p');
  const std::string long64(64, 'p');
  const std::string long200(200, 'p');
  // 33 bytes long, so the row one past the limit still points at real memory. The row with
  // 0xFFFFFFFF does not, and has to be refused on its length before the SSID is read. Adding even
  // 4 to that length in 32 bits would wrap it to 3.
  const BYTE ssid[33] = {};
  struct Case {
    const char* what;
    const char* passphrase;
    ULONG ssidLength;
    BOOL expected;
  };
  const Case cases[] = {
      {"63 characters", ok63.c_str(), 4, TRUE},
      {"64 characters", long64.c_str(), 4, FALSE},
      {"200 characters", long200.c_str(), 4, FALSE},
      {"SSID of 32 bytes", "password", 32, TRUE},
      {"SSID of 33 bytes", "password", 33, FALSE},
      {"SSID length 0xFFFFFFFF", "password", 0xFFFFFFFFu, FALSE},
  };
  for (const Case& c : cases) {
    BYTE out[kPskBufferSize];
    // A fill pattern that shows any write, even one of zeros.
    std::memset(out, 0xA5, sizeof out);
    EXPECT_EQ(PassphraseToPsk(c.passphrase, ssid, c.ssidLength, out), c.expected) << c.what;
    // Accepted rows do write the buffer, so only refusals are checked for the pattern.
    if (c.expected == FALSE) {
      for (BYTE b : out) ASSERT_EQ(b, 0xA5) << c.what;
    }
  }
}

TEST(PassphraseToPsk, RefusesMissingPointers) {
  BYTE out[kPskBufferSize];
  std::memset(out, 0xA5, sizeof out);
  // Each call leaves out one pointer and keeps the others valid, so no refusal can be owed to a
  // different argument.
  EXPECT_EQ(PassphraseToPsk(nullptr, reinterpret_cast<const BYTE*>("IEEE"), 4, out), FALSE);
  EXPECT_EQ(PassphraseToPsk("password", nullptr, 4, out), FALSE);
  EXPECT_EQ(PassphraseToPsk("password", reinterpret_cast<const BYTE*>("IEEE"), 4, nullptr), FALSE);
  // Concerns the first two calls, since the third is not given this buffer.
  for (BYTE b : out) ASSERT_EQ(b, 0xA5);
}

}  // namespace

/*
 * Derives key material from a passphrase with PBKDF2 over HMAC-SHA1. Both entry points build one
 * HmacSha1Key from the passphrase, get the first MAC from the salt and a block index, then feed
 * each MAC back in and XOR the results together. One entry point produces a single block of any
 * index and iteration count, and the other checks its input and produces blocks 1 and 2 as a pair.
 */
#include "controller/crypto/PassphraseToPsk.h"

#include <cstring>

#include "controller/crypto/HmacSha1Key.h"

namespace {

void SecureZero(void* p, std::size_t n) {
  volatile BYTE* b = static_cast<volatile BYTE*>(p);
  while (n--) *b++ = 0;
}

void WordsToBytes(const DWORD words[5], BYTE out[kSha1DigestSize]) {
  for (int i = 0; i < 5; ++i) {
    out[4 * i] = static_cast<BYTE>(words[i] >> 24);
    out[4 * i + 1] = static_cast<BYTE>(words[i] >> 16);
    out[4 * i + 2] = static_cast<BYTE>(words[i] >> 8);
    out[4 * i + 3] = static_cast<BYTE>(words[i]);
  }
}

// U1 = HMAC(salt || INT(blockIndex)), as five big-endian words.
void FirstU(const HmacSha1Key& key, DWORD blockIndex, const BYTE* salt, std::size_t saltLength,
            DWORD u[5]) {
  // The index goes in high byte first, so block 1 appends 00 00 00 01 to the salt. It is passed as
  // the tail of the MAC, which avoids a joined buffer.
  const BYTE index[4] = {static_cast<BYTE>(blockIndex >> 24), static_cast<BYTE>(blockIndex >> 16),
                         static_cast<BYTE>(blockIndex >> 8), static_cast<BYTE>(blockIndex)};
  BYTE u1[kSha1DigestSize];
  key.Mac(salt, saltLength, index, sizeof index, u1);
  for (int i = 0; i < 5; ++i) {
    u[i] = (static_cast<DWORD>(u1[4 * i]) << 24) | (static_cast<DWORD>(u1[4 * i + 1]) << 16) |
           (static_cast<DWORD>(u1[4 * i + 2]) << 8) | u1[4 * i + 3];
  }
  SecureZero(u1, sizeof u1);
}

// The chain of MACs over the previous digest, folded by XOR.
void DeriveBlock(const HmacSha1Key& key, DWORD blockIndex, const BYTE* salt,
                 std::size_t saltLength, DWORD iterations, BYTE out[kSha1DigestSize]) {
  DWORD u[5];
  DWORD acc[5];
  FirstU(key, blockIndex, salt, saltLength, u);
  // The XOR sum starts as U1, so with an iteration count of 0 or 1 the output is U1 itself.
  std::memcpy(acc, u, sizeof acc);
  for (DWORD n = 1; n < iterations; ++n) {
    key.MacDigestWords(u, u);
    for (int i = 0; i < 5; ++i) acc[i] ^= u[i];
  }
  WordsToBytes(acc, out);
  SecureZero(u, sizeof u);
  SecureZero(acc, sizeof acc);
}

// Blocks 1 and 2 side by side: the same results as two DeriveBlock calls, about twice as fast.
void DeriveFirstTwoBlocks(const HmacSha1Key& key, const BYTE* salt, std::size_t saltLength,
                          DWORD iterations, BYTE out[2 * kSha1DigestSize]) {
  DWORD u1[5];
  DWORD u2[5];
  DWORD acc1[5];
  DWORD acc2[5];
  // The first MACs are taken one at a time because their message is the salt, of variable length.
  // From then on each message is 20 bytes, which is what lets the two chains run as a pair.
  FirstU(key, 1, salt, saltLength, u1);
  FirstU(key, 2, salt, saltLength, u2);
  std::memcpy(acc1, u1, sizeof acc1);
  std::memcpy(acc2, u2, sizeof acc2);
  key.MacChains2(u1, acc1, u2, acc2, iterations);
  WordsToBytes(acc1, out);
  WordsToBytes(acc2, out + kSha1DigestSize);
  SecureZero(u1, sizeof u1);
  SecureZero(u2, sizeof u2);
  SecureZero(acc1, sizeof acc1);
  SecureZero(acc2, sizeof acc2);
}

}  // namespace

void Pbkdf2Sha1Block(DWORD blockIndex, LPCSTR passphrase, const BYTE* salt, std::size_t saltLength,
                     DWORD iterations, BYTE out[kSha1DigestSize]) {
  // A null passphrase counts as an empty key, which the HmacSha1Key constructor accepts without
  // reading the pointer.
  const std::size_t length = passphrase != nullptr ? std::strlen(passphrase) : 0;
  const HmacSha1Key key(length, reinterpret_cast<const BYTE*>(passphrase));
  DeriveBlock(key, blockIndex, salt, saltLength, iterations, out);
}

BOOL PassphraseToPsk(LPCSTR passphrase, const BYTE* ssid, ULONG ssidLength,
                     BYTE out[kPskBufferSize]) {
  if (passphrase == nullptr || out == nullptr) return FALSE;
  // An empty SSID is accepted even with a null pointer, since Mac skips a zero-length text.
  if (ssidLength > kMaxSsidLength || (ssid == nullptr && ssidLength != 0)) return FALSE;
  // The scan stops after 64 characters, enough to tell 63 (accepted) from 64 or more (refused)
  // without walking a long string to its end.
  const std::size_t length = strnlen(passphrase, kMaxPassphraseChars + 1);
  if (length > kMaxPassphraseChars) return FALSE;
  const HmacSha1Key key(length, reinterpret_cast<const BYTE*>(passphrase));
  DeriveFirstTwoBlocks(key, ssid, ssidLength, kPskIterations, out);
  return TRUE;
}

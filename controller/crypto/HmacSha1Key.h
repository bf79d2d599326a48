// One HMAC-SHA1 key with its inner and outer pad blocks already hashed, so that each MAC of a
// short message costs only the message's own blocks. PBKDF2 runs thousands of MACs under one
// key; this is what makes that cheap.
#pragma once

#include <cstddef>

#include "controller/crypto/Sha1.h"
#include "platform/base/WinTypes.h"

class HmacSha1Key {
 public:
  HmacSha1Key(std::size_t keyLength, const BYTE* key);
  ~HmacSha1Key();
  HmacSha1Key(const HmacSha1Key&) = delete;
  HmacSha1Key& operator=(const HmacSha1Key&) = delete;

  // The MAC of any message.
  void Mac(const BYTE* text, std::size_t textLength, BYTE digest[kSha1DigestSize]) const {
    Mac(text, textLength, nullptr, 0, digest);
  }
  // The MAC of text || tail, without joining them first.
  void Mac(const BYTE* text, std::size_t textLength, const BYTE* tail, std::size_t tailLength,
           BYTE digest[kSha1DigestSize]) const;
  // The MAC of a 20-byte message given and returned as five big-endian words: the PBKDF2 inner
  // loop, two compressions and no byte shuffling.
  void MacDigestWords(const DWORD in[5], DWORD out[5]) const;
  // Two such MACs under this key at once (two PBKDF2 blocks side by side).
  void MacDigestWords2(const DWORD inA[5], DWORD outA[5], const DWORD inB[5], DWORD outB[5]) const;
  // The rest of two PBKDF2 blocks from their first MACs: iterations - 1 times u = MAC(u) and
  // acc ^= u, for A and B side by side. u and acc are updated in place.
  void MacChains2(DWORD uA[5], DWORD accA[5], DWORD uB[5], DWORD accB[5], DWORD iterations) const;

 private:
  DWORD inner_[5];
  DWORD outer_[5];
};

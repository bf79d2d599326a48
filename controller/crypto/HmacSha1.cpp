/*
 * Computes a one-shot HMAC by keying a temporary HmacSha1Key and calling Mac once.
 */
#include "controller/crypto/HmacSha1.h"

#include "controller/crypto/HmacSha1Key.h"

void HmacSha1(std::size_t keyLength, const BYTE* key, const BYTE* text, std::size_t textLength,
              BYTE digest[kSha1DigestSize]) {
  HmacSha1Key(keyLength, key).Mac(text, textLength, digest);
}

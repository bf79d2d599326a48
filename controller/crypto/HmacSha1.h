// HMAC-SHA1 (RFC 2104): 64-byte blocks, inner pad 0x36, outer pad 0x5C; a key longer than a
// block is first replaced by its digest.
#pragma once

#include <cstddef>

#include "controller/crypto/Sha1.h"
#include "platform/base/WinTypes.h"

void HmacSha1(std::size_t keyLength, const BYTE* key, const BYTE* text, std::size_t textLength,
              BYTE digest[kSha1DigestSize]);

// SHA-1 (FIPS 180-1) over a byte stream, the hash under the WPA passphrase-to-key derivation.
#pragma once

#include <cstddef>

#include "platform/base/WinTypes.h"

inline constexpr std::size_t kSha1DigestSize = 20;
inline constexpr std::size_t kSha1BlockSize = 64;

struct SHA1_CONTEXT {
  DWORD state[5];
  ULONGLONG byteCount;  // bytes hashed so far
  BYTE buffer[kSha1BlockSize];  // the partial block, byteCount % 64 bytes of it in use
};

void Sha1Init(SHA1_CONTEXT* ctx);
void Sha1Update(SHA1_CONTEXT* ctx, const BYTE* data, std::size_t length);
// Writes the digest and starts the context over, ready for the next message.
void Sha1Final(SHA1_CONTEXT* ctx, BYTE digest[kSha1DigestSize]);
// One 64-byte block through the 80-round compression.
void Sha1Transform(DWORD state[5], const BYTE block[kSha1BlockSize]);
// The same compression on a block already read as sixteen big-endian words.
void Sha1TransformWords(DWORD state[5], const DWORD words[16]);
// Two independent compressions at once: the rounds of both chains are interleaved, so the
// processor overlaps them (one chain alone is a long dependency chain that leaves it idle).
void Sha1TransformWords2(DWORD stateA[5], const DWORD wordsA[16], DWORD stateB[5],
                         const DWORD wordsB[16]);

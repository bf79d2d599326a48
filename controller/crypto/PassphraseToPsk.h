// The WPA pre-shared key from a passphrase and an SSID (IEEE 802.11i): PBKDF2 with HMAC-SHA1,
// 4096 iterations, the SSID as salt, 256 bits.
#pragma once

#include <cstddef>

#include "controller/crypto/Sha1.h"
#include "platform/base/WinTypes.h"

inline constexpr DWORD kPskIterations = 4096;
inline constexpr std::size_t kPskBufferSize = 40;  // two PBKDF2 blocks; the key is the first 32
inline constexpr std::size_t kMaxPassphraseChars = 63;
inline constexpr ULONG kMaxSsidLength = 32;

// One PBKDF2 block: U1 = HMAC(passphrase, salt || blockIndex big-endian), Un = HMAC(passphrase,
// Un-1), out = U1 ^ ... ^ Uiterations. An iteration count of 0 is taken as 1.
void Pbkdf2Sha1Block(DWORD blockIndex, LPCSTR passphrase, const BYTE* salt, std::size_t saltLength,
                     DWORD iterations, BYTE out[kSha1DigestSize]);

// FALSE with `out` untouched when the passphrase has 64 or more characters, or the SSID is
// longer than 32 bytes (or either pointer is missing); else out[0..19] = block 1,
// out[20..39] = block 2 and TRUE.
BOOL PassphraseToPsk(LPCSTR passphrase, const BYTE* ssid, ULONG ssidLength,
                     BYTE out[kPskBufferSize]);

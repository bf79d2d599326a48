// The system's preferred random number generator (cryptographic quality), as the platform's
// next-generation cryptography API offers it: no algorithm handle, the preferred-generator
// flag. Drawn from the kernel's generator, as the platform draws it from its own.
#pragma once

#include "platform/base/WinTypes.h"

using NTSTATUS = LONG;
using BCRYPT_ALG_HANDLE = void*;

inline constexpr NTSTATUS STATUS_SUCCESS = 0;
inline constexpr NTSTATUS STATUS_INVALID_HANDLE = static_cast<NTSTATUS>(0xC0000008);
inline constexpr NTSTATUS STATUS_INVALID_PARAMETER = static_cast<NTSTATUS>(0xC000000D);
inline constexpr NTSTATUS STATUS_UNSUCCESSFUL = static_cast<NTSTATUS>(0xC0000001);
inline constexpr ULONG BCRYPT_USE_SYSTEM_PREFERRED_RNG = 0x00000002;

#define BCRYPT_SUCCESS(status) ((status) >= 0)

// Fills cbBuffer bytes. Only the system-preferred form is offered: an algorithm handle gives
// STATUS_INVALID_HANDLE, a missing flag or buffer STATUS_INVALID_PARAMETER; a generator that
// cannot be read STATUS_UNSUCCESSFUL.
NTSTATUS BCryptGenRandom(BCRYPT_ALG_HANDLE hAlgorithm, BYTE* pbBuffer, ULONG cbBuffer, ULONG dwFlags);

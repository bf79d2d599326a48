#include "platform/crypt/SystemRandom.h"

#include <algorithm>

#include <openssl/rand.h>

NTSTATUS BCryptGenRandom(BCRYPT_ALG_HANDLE hAlgorithm, BYTE* pbBuffer, ULONG cbBuffer, ULONG dwFlags) {
  if (hAlgorithm != nullptr) return STATUS_INVALID_HANDLE;
  if ((dwFlags & BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0 || (pbBuffer == nullptr && cbBuffer != 0)) {
    return STATUS_INVALID_PARAMETER;
  }
  if (cbBuffer == 0) return STATUS_SUCCESS;
  // RAND_bytes takes an int count; larger requests go in pieces.
  ULONG done = 0;
  while (done < cbBuffer) {
    const ULONG piece = std::min<ULONG>(cbBuffer - done, 1u << 20);
    if (RAND_bytes(pbBuffer + done, static_cast<int>(piece)) != 1) return STATUS_INVALID_PARAMETER;
    done += piece;
  }
  return STATUS_SUCCESS;
}

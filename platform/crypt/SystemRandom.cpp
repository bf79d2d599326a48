#include "platform/crypt/SystemRandom.h"

#include <sys/random.h>

#include <cerrno>

NTSTATUS BCryptGenRandom(BCRYPT_ALG_HANDLE hAlgorithm, BYTE* pbBuffer, ULONG cbBuffer, ULONG dwFlags) {
  if (hAlgorithm != nullptr) return STATUS_INVALID_HANDLE;
  if ((dwFlags & BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0 || (pbBuffer == nullptr && cbBuffer != 0)) {
    return STATUS_INVALID_PARAMETER;
  }
  // The kernel's generator: a large request may come back in pieces, a signal may cut one.
  ULONG done = 0;
  while (done < cbBuffer) {
    const ssize_t got = ::getrandom(pbBuffer + done, cbBuffer - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return STATUS_UNSUCCESSFUL;
    }
    done += static_cast<ULONG>(got);
  }
  return STATUS_SUCCESS;
}

// Talks to a device the way the program's transport does: open, one request, close.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/deviceio/DeviceIo.h"
#include "platform/kernel/KernelObject.h"
#include "tests/devices/NetMachine.h"

namespace testnet {

// Sends one request to a simulated device and returns all that a test may check. Request opens the
// path, passes the OID as input and the caller's bytes as the output buffer, then closes the
// handle. Query does the same with a zeroed buffer, while U32 and Words build little-endian
// records.
struct Reply {
  BOOL ok = FALSE;
  DWORD error = 0;
  DWORD returned = 0;
  std::vector<std::uint8_t> bytes;  // the whole buffer after the request
};

inline Reply Request(ULONG oid, std::vector<std::uint8_t> buffer, const char* path = kAdapterPath) {
  Reply r;
  HANDLE h = plat::OpenDevice(path, 0);
  if (h == INVALID_HANDLE_VALUE) {
    r.error = GetLastError();
    return r;
  }
  // A marker value: a test that finds 0 here knows the call wrote it.
  r.returned = 0xDEAD;
  r.ok = DeviceIoControl(h, IOCTL_NDIS_QUERY_GLOBAL_STATS, &oid, sizeof oid,
                         buffer.empty() ? nullptr : buffer.data(), static_cast<DWORD>(buffer.size()),
                         &r.returned, nullptr);
  // Read before CloseHandle, which could replace the last error.
  r.error = r.ok ? 0 : GetLastError();
  r.bytes = std::move(buffer);
  CloseHandle(h);
  return r;
}

inline Reply Query(ULONG oid, std::size_t size) { return Request(oid, std::vector<std::uint8_t>(size, 0)); }

inline std::vector<std::uint8_t> U32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

inline std::vector<std::uint8_t> Words(std::initializer_list<std::uint32_t> words) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t w : words) {
    auto b = U32(w);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

}  // namespace testnet

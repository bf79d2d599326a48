// Builds the byte records of native 802.11 requests: the NDIS object header (type 0x80,
// revision 1, the record's size) and little-endian fields at fixed offsets, inside a buffer
// that no field can be written past.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/base/WinTypes.h"

class NativeRecord {
 public:
  explicit NativeRecord(std::size_t size) : bytes_(size, 0) {}

  // The header the native records begin with; headerSize is the size it declares.
  NativeRecord& Header(USHORT headerSize) {
    U8(0, 0x80);
    U8(1, 1);
    U16(2, headerSize);
    return *this;
  }
  NativeRecord& U8(std::size_t at, BYTE v) { return Put(at, &v, 1); }
  NativeRecord& U16(std::size_t at, WORD v) {
    const BYTE b[2] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
    return Put(at, b, 2);
  }
  NativeRecord& U32(std::size_t at, DWORD v) {
    const BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                       static_cast<BYTE>(v >> 24)};
    return Put(at, b, 4);
  }
  // A list record's header: the entry count and the total count.
  NativeRecord& ListCounts(DWORD entries) { return U32(4, entries).U32(8, entries); }
  NativeRecord& Put(std::size_t at, const void* data, std::size_t length) {
    if (at <= bytes_.size() && length <= bytes_.size() - at && length > 0) std::memcpy(&bytes_[at], data, length);
    return *this;
  }
  DWORD ReadU32(std::size_t at) const {
    if (at > bytes_.size() || bytes_.size() - at < 4) return 0;
    return static_cast<DWORD>(bytes_[at]) | (static_cast<DWORD>(bytes_[at + 1]) << 8) |
           (static_cast<DWORD>(bytes_[at + 2]) << 16) | (static_cast<DWORD>(bytes_[at + 3]) << 24);
  }

  BYTE* Data() { return bytes_.empty() ? nullptr : bytes_.data(); }
  const BYTE* Data() const { return bytes_.empty() ? nullptr : bytes_.data(); }
  ULONG Size() const { return static_cast<ULONG>(bytes_.size()); }

 private:
  std::vector<BYTE> bytes_;
};

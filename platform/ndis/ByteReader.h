// Bounded reads of little- and big-endian integers from bytes that came from outside (the
// driver, the radio, the Native Wifi service). Every read says whether it fitted; nothing is
// read past the span it was given.
#pragma once

#include <cstddef>
#include <span>

#include "platform/base/WinTypes.h"

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const BYTE> bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }
  std::span<const BYTE> bytes() const { return bytes_; }

  // Whether [offset, offset + count) lies inside, without overflowing on huge values.
  bool has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }

  bool u8(std::size_t offset, BYTE& out) const {
    if (!has(offset, 1)) return false;
    out = bytes_[offset];
    return true;
  }
  bool le16(std::size_t offset, WORD& out) const {
    if (!has(offset, 2)) return false;
    out = static_cast<WORD>(bytes_[offset] | (bytes_[offset + 1] << 8));
    return true;
  }
  bool be16(std::size_t offset, WORD& out) const {
    if (!has(offset, 2)) return false;
    out = static_cast<WORD>((bytes_[offset] << 8) | bytes_[offset + 1]);
    return true;
  }
  bool le32(std::size_t offset, DWORD& out) const {
    if (!has(offset, 4)) return false;
    out = static_cast<DWORD>(bytes_[offset]) | (static_cast<DWORD>(bytes_[offset + 1]) << 8) |
          (static_cast<DWORD>(bytes_[offset + 2]) << 16) |
          (static_cast<DWORD>(bytes_[offset + 3]) << 24);
    return true;
  }
  bool sub(std::size_t offset, std::size_t count, std::span<const BYTE>& out) const {
    if (!has(offset, count)) return false;
    out = bytes_.subspan(offset, count);
    return true;
  }
  // Whether the bytes at offset equal the given ones (false when they do not all fit).
  bool matches(std::size_t offset, std::span<const BYTE> expected) const {
    if (!has(offset, expected.size())) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (bytes_[offset + i] != expected[i]) return false;
    }
    return true;
  }

 private:
  std::span<const BYTE> bytes_;
};

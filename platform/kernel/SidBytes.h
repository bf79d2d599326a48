// A SID as bytes, and the checked reading of SIDs the program hands in.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/kernel/Security.h"

namespace plat {

class SidBytes {
 public:
  SidBytes(const BYTE (&authority)[6], std::initializer_list<DWORD> subAuthorities);
  SidBytes(const BYTE (&authority)[6], const DWORD* subAuthorities, BYTE count);

  // The SID at p when it is a valid one (revision 1, at most 15 sub-authorities); the header
  // is read before the length it announces.
  static std::optional<SidBytes> read(const void* p);

  const std::vector<BYTE>& bytes() const { return bytes_; }
  bool operator==(const SidBytes& other) const { return bytes_ == other.bytes_; }

 private:
  SidBytes() = default;
  std::vector<BYTE> bytes_;
};

}  // namespace plat

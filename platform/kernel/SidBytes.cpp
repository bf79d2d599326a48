/*
 * Builds a SID's binary form from its parts, or copies one out of memory, sizing the byte vector
 * from the sub-authority count.
 */
#include "platform/kernel/SidBytes.h"

#include <cstring>

namespace plat {

namespace {
// Revision, count and six authority bytes: 1 + 1 + 6.
constexpr size_t kHeader = 8;
}

SidBytes::SidBytes(const BYTE (&authority)[6], std::initializer_list<DWORD> subAuthorities)
    : SidBytes(authority, subAuthorities.begin(), static_cast<BYTE>(subAuthorities.size())) {}

SidBytes::SidBytes(const BYTE (&authority)[6], const DWORD* subAuthorities, BYTE count) {
  // Two sub-authorities, as in S-1-5-32-544, take 8 + 4 * 2 = 16 bytes.
  bytes_.resize(kHeader + 4u * count);
  bytes_[0] = SID_REVISION;
  bytes_[1] = count;
  std::memcpy(bytes_.data() + 2, authority, 6);
  // Sub-authorities are stored in the host's (little-endian) order, as on the platform.
  if (count) std::memcpy(bytes_.data() + kHeader, subAuthorities, 4u * count);
}

std::optional<SidBytes> SidBytes::read(const void* p) {
  if (!p) return std::nullopt;
  BYTE header[kHeader];
  std::memcpy(header, p, kHeader);
  if (header[0] != SID_REVISION || header[1] > SID_MAX_SUB_AUTHORITIES) return std::nullopt;
  SidBytes sid;
  sid.bytes_.resize(kHeader + 4u * header[1]);
  std::memcpy(sid.bytes_.data(), p, sid.bytes_.size());
  return sid;
}

}  // namespace plat

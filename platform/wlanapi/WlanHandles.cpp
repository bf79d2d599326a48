/*
 * Converts session numbers to handle values and back by arithmetic alone, with no table: session 3
 * becomes 0x57AC000C and comes back as 3.
 */
#include "platform/wlanapi/WlanHandles.h"

namespace plat {

namespace {
constexpr std::uintptr_t kBase = 0x57AC0000u;
constexpr std::uintptr_t kStride = 4;  // handle values are multiples of four, as the platform's
constexpr std::uintptr_t kMaxSessions = 0x3FFF;
}  // namespace

HANDLE WlanHandles::toHandle(std::uint32_t session) {
  return reinterpret_cast<HANDLE>(kBase + static_cast<std::uintptr_t>(session) * kStride);
}

std::uint32_t WlanHandles::toSession(HANDLE h) {
  auto v = reinterpret_cast<std::uintptr_t>(h);
  // The base itself would mean session 0, the failure value, so it is refused like a misaligned
  // value.
  if (v <= kBase || (v - kBase) % kStride != 0) return 0;
  std::uintptr_t session = (v - kBase) / kStride;
  if (session > kMaxSessions) return 0;
  return static_cast<std::uint32_t>(session);
}

}  // namespace plat

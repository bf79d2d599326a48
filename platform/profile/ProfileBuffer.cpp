/*
 * Both copies bound their writes by nSize, terminate whatever fits, and report a cut through the
 * flag, apart from the returned count.
 */
#include "platform/profile/ProfileBuffer.h"

#include <cstring>
#include <span>

namespace plat {

DWORD ProfileBuffer::copyString(std::string_view text, LPSTR buffer, DWORD nSize,
                                bool* truncated) {
  *truncated = false;
  // With no buffer or no room even for a NUL, nothing is written and truncated stays false.
  if (!buffer || nSize == 0) return 0;
  std::span<char> out(buffer, nSize);
  size_t n = text.size();
  if (n > out.size() - 1) {
    n = out.size() - 1;
    *truncated = true;
  }
  std::memcpy(out.data(), text.data(), n);
  out[n] = '\0';
  return static_cast<DWORD>(n);
}

DWORD ProfileBuffer::copyList(const std::vector<std::string_view>& items, LPSTR buffer,
                              DWORD nSize, bool* truncated) {
  *truncated = false;
  if (!buffer || nSize == 0) return 0;
  std::span<char> out(buffer, nSize);
  size_t used = 0;
  // The closing NUL always needs the last byte.
  size_t room = out.size() - 1;
  for (std::string_view item : items) {
    // The 1 is the entry's own NUL; an exact fit passes, as "abc" does with nSize 5 (4 > 4 is
    // false).
    if (used + item.size() + 1 > room) {
      *truncated = true;
      break;
    }
    std::memcpy(out.data() + used, item.data(), item.size());
    used += item.size();
    out[used++] = '\0';
  }
  out[used] = '\0';
  // An empty list is two NULs where there is room for them.
  if (used == 0 && out.size() > 1) out[1] = '\0';
  // Not the count copied: "abc" and "defg" into 8 bytes copy 4 but return 6.
  if (*truncated) return nSize >= 2 ? nSize - 2 : 0;
  return static_cast<DWORD>(used);
}

}  // namespace plat

/*
 * Converts GUIDs to and from their 8-4-4-4-12 text form. Parsing gathers the hex digits into one
 * array first and then cuts the fields out of it by position.
 */
#include "sim/wlan/GuidText.h"

#include <cstdio>

namespace sim {

std::string GuidText::format(const GUID& g) {
  // The text takes 38 characters and a terminator.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

std::optional<GUID> GuidText::parse(std::string_view t) {
  // Braces come off only as a pair; a single one leaves 37 characters and is refused below.
  if (t.size() == 38 && t.front() == '{' && t.back() == '}') t = t.substr(1, 36);
  if (t.size() != 36) return std::nullopt;
  // Digit positions of the 8-4-4-4-12 form.
  int digits[32];
  // 36 characters less 4 hyphens fill digits exactly.
  int n = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return std::nullopt;
      continue;
    }
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    digits[n++] = d;
  }
  auto hex = [&](int from, int count) {
    unsigned long v = 0;
    for (int i = 0; i < count; ++i) v = v * 16 + static_cast<unsigned long>(digits[from + i]);
    return v;
  };
  GUID g{};
  g.Data1 = static_cast<DWORD>(hex(0, 8));
  g.Data2 = static_cast<WORD>(hex(8, 4));
  g.Data3 = static_cast<WORD>(hex(12, 4));
  // Two digits a byte, from digit 16: i = 7 reads digits 30 and 31.
  for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<BYTE>(hex(16 + 2 * i, 2));
  return g;
}

}  // namespace sim

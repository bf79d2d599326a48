/*
 * Converts between a GUID and its 38-character braced text. Parsing checks the length, braces and
 * dashes first, so the fixed offsets used afterwards all lie inside the text.
 */
#include "platform/setupapi/GuidText.h"

#include <cstdio>

namespace plat {

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads digits hex digits at pos; false on anything else.
bool readHex(std::string_view text, std::size_t pos, std::size_t digits, unsigned long long& out) {
  if (pos + digits > text.size()) return false;
  // On failure this may be left holding the digits read so far, so callers use it only after true.
  out = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    int d = hexDigit(text[pos + i]);
    if (d < 0) return false;
    out = out * 16 + static_cast<unsigned>(d);
  }
  return true;
}
}  // namespace

std::optional<GUID> ParseGuid(std::string_view text) {
  // {8-4-4-4-12}
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  if (text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-') return std::nullopt;
  GUID g{};
  unsigned long long v = 0;
  if (!readHex(text, 1, 8, v)) return std::nullopt;
  g.Data1 = static_cast<DWORD>(v);
  if (!readHex(text, 10, 4, v)) return std::nullopt;
  g.Data2 = static_cast<WORD>(v);
  if (!readHex(text, 15, 4, v)) return std::nullopt;
  g.Data3 = static_cast<WORD>(v);
  // Where each byte's two digits start; the step from 22 to 25 jumps over the dash at 24.
  const std::size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!readHex(text, bytePos[i], 2, v)) return std::nullopt;
    g.Data4[i] = static_cast<BYTE>(v);
  }
  return g;
}

std::string FormatGuid(const GUID& g) {
  // The text is 38 characters, 39 with its terminating null.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

}  // namespace plat

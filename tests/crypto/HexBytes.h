// Hex text <-> bytes for test vectors.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

// Takes digits in pairs and ignores an odd last one. Setting bit 0x20 folds case: 'F' becomes 'f',
// giving 15. Other characters are not rejected, so the input must be clean hex.
inline std::vector<BYTE> FromHex(std::string_view hex) {
  std::vector<BYTE> out;
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<BYTE>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
  }
  return out;
}

// Gives lowercase, as the expected strings are written.
inline std::string ToHex(const BYTE* p, std::size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

inline std::vector<BYTE> Bytes(std::string_view text) {
  return std::vector<BYTE>(text.begin(), text.end());
}

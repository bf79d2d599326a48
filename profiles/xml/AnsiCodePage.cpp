/*
 * Converts between Western ANSI bytes and wide characters, one for one, with a single 32-slot
 * table serving both directions.
 */
#include "profiles/xml/AnsiCodePage.h"

namespace {

// 0x80..0x9F of the Western code page; 0 marks a slot the code page leaves unassigned.
constexpr WCHAR kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Looks the character up by its value in the table: 0x20AC is found at slot 0 and gives 0x80.
char WideCharToAnsi(WCHAR c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i) {
    // An unassigned slot stands for its own byte value, as in AnsiCharToWide, so 0x81 survives a
    // round trip instead of becoming '?'.
    const WCHAR mapped = kHighControls[i] ? kHighControls[i] : static_cast<WCHAR>(0x80 + i);
    if (mapped == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

WCHAR AnsiCharToWide(BYTE byte) {
  if (byte < 0x80 || byte >= 0xA0) return static_cast<WCHAR>(byte);
  const WCHAR mapped = kHighControls[byte - 0x80];
  return mapped ? mapped : static_cast<WCHAR>(byte);
}

std::size_t AnsiToWide(const char* text, std::size_t length, WCHAR* out, std::size_t capacity) {
  if (capacity == 0) return kAnsiTextOverflow;
  // Equal lengths are refused too, since the terminator needs a slot: 4 bytes need a capacity of
  // 5.
  if (length >= capacity) {
    out[0] = 0;
    return kAnsiTextOverflow;
  }
  for (std::size_t i = 0; i < length; ++i) out[i] = AnsiCharToWide(static_cast<BYTE>(text[i]));
  out[length] = 0;
  return length;
}

std::size_t WideToAnsi(std::wstring_view text, char* out, std::size_t capacity) {
  if (capacity == 0) return kAnsiTextOverflow;
  if (text.size() >= capacity) {
    out[0] = 0;
    return kAnsiTextOverflow;
  }
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = WideCharToAnsi(text[i]);
  out[text.size()] = 0;
  return text.size();
}

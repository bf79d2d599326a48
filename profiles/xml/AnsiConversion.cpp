/*
 * Converts through the system's ANSI code page, asking the platform for the size first and
 * converting only when the result and its terminator fit.
 */
#include "profiles/xml/AnsiConversion.h"

#include "platform/kernel/CodePage.h"

std::size_t AnsiToWide(const char* text, std::size_t length, WCHAR* out, std::size_t capacity) {
  if (capacity == 0) return kAnsiTextOverflow;
  out[0] = 0;
  // The platform call fails on a zero size, which would otherwise be reported as overflow.
  if (length == 0) return 0;
  const int size = static_cast<int>(length);
  const int needed = MultiByteToWideChar(CP_ACP, 0, text, size, nullptr, 0);
  // needed does not count the terminator, so it must stay below capacity; a failed conversion is
  // reported as overflow too.
  if (needed <= 0 || static_cast<std::size_t>(needed) >= capacity) return kAnsiTextOverflow;
  MultiByteToWideChar(CP_ACP, 0, text, size, out, needed);
  out[needed] = 0;
  return static_cast<std::size_t>(needed);
}

std::size_t WideToAnsi(std::wstring_view text, char* out, std::size_t capacity) {
  if (capacity == 0) return kAnsiTextOverflow;
  out[0] = 0;
  const std::string narrow = WideToAnsiText(text);
  if (narrow.size() >= capacity) return kAnsiTextOverflow;
  narrow.copy(out, narrow.size());
  out[narrow.size()] = 0;
  return narrow.size();
}

std::string WideToAnsiText(std::wstring_view text) {
  if (text.empty()) return {};
  const int count = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string out(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), count, out.data(), needed, nullptr, nullptr);
  return out;
}

std::string WideToAnsiCut(std::wstring_view text, std::size_t maxBytes) {
  std::string out;
  for (const WCHAR c : text) {
    // Converting one character at a time keeps a double-byte character whole: two of them with
    // maxBytes 3 give 2 bytes.
    const std::string one = WideToAnsiText(std::wstring_view(&c, 1));
    if (one.empty() || out.size() + one.size() > maxBytes) break;
    out += one;
  }
  return out;
}

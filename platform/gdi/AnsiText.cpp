/*
 * Converts narrow text through the Windows code-page calls: ANSI bytes to characters, and
 * characters to UTF-8. Both converters call the API twice, first without a buffer to learn the
 * size and then to fill one of that size, and a failed call yields an empty string.
 */
#include "platform/gdi/AnsiText.h"

#include <cstring>
#include <vector>

#include "platform/kernel/CodePage.h"

namespace plat::gdi {

std::u32string DecodeAnsi(std::string_view bytes) {
  // A zero length is an error to MultiByteToWideChar, so empty input is answered before the call.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::vector<WCHAR> wide(static_cast<size_t>(needed > 0 ? needed : 0));
  const int got = needed > 0 ? MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), needed) : 0;
  std::u32string out;
  out.reserve(static_cast<size_t>(got > 0 ? got : 0));
  for (int i = 0; i < got; ++i) out.push_back(static_cast<char32_t>(wide[static_cast<size_t>(i)]));
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  if (text.empty()) return {};
  const std::wstring wide(text.begin(), text.end());
  const int count = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), count, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
  const int got = needed > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide.data(), count, out.data(), needed, nullptr, nullptr) : 0;
  out.resize(static_cast<size_t>(got > 0 ? got : 0));
  return out;
}

size_t AnsiLength(const char* text, long count) {
  if (text == nullptr) return 0;
  // A count of zero or more is taken as given, without a search for a NUL.
  return count < 0 ? std::strlen(text) : static_cast<size_t>(count);
}

}  // namespace plat::gdi

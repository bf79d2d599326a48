/*
 * Converts by way of UTF-16, calling each conversion twice: first without a buffer to learn the
 * size, then to fill it. Empty or unconvertible text gives an empty string.
 */
#include "platform/display/TextCodec.h"

#include <vector>

#include "platform/kernel/CodePage.h"

namespace plat::display {

std::string AnsiToUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The explicit length keeps embedded nulls and leaves the terminator out of the count.
  const int chars = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  if (chars <= 0) return {};
  std::vector<WCHAR> wide(static_cast<std::size_t>(chars));
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), chars);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), chars, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), chars, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace plat::display

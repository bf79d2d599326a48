// Wide text (WMI's) to and from the narrow UTF-8 the machine keeps. Bytes that are not
// UTF-8 become U+FFFD; nothing is read past the given view.
#pragma once

#include <string>
#include <string_view>

namespace plat {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// Case-insensitive for ASCII letters, exact for the rest (WMI names are ASCII).
bool WideNamesEqual(std::wstring_view a, std::wstring_view b);

}  // namespace plat

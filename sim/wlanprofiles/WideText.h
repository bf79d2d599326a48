// Conversions between the service's wide strings (WCHAR is a full code point here) and the
// UTF-8 that libxml2 and the files speak.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sim::widetext {

// UTF-8 of a wide string; nullopt when it holds something that is not a Unicode scalar value
// (a lone surrogate, or a value past U+10FFFF).
std::optional<std::string> toUtf8(std::wstring_view text);
// Wide string of UTF-8 text; a malformed sequence becomes U+FFFD.
std::wstring fromUtf8(std::string_view text);
// Code points of UTF-8 text, or nullopt when it is malformed.
std::optional<std::u32string> codePoints(std::string_view text);

}  // namespace sim::widetext

// The narrow strings GDI draws, as characters: decoded in the machine's ANSI code page
// (platform/kernel/CodePage.h), and the UTF-8 that Pango lays out.
#pragma once

#include <string>
#include <string_view>

namespace plat::gdi {

std::u32string DecodeAnsi(std::string_view bytes);
std::string EncodeUtf8(std::u32string_view text);
// Bytes length of a narrow string argument: count < 0 means NUL-terminated.
size_t AnsiLength(const char* text, long count);

}  // namespace plat::gdi

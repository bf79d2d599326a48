// The program's narrow strings as characters: UTF-8 when the bytes are valid UTF-8 (our
// resources are written that way), otherwise the Western code page of the original build.
#pragma once

#include <string>
#include <string_view>

namespace plat::gdi {

std::u32string DecodeAnsi(std::string_view bytes);
std::string EncodeUtf8(std::u32string_view text);
// Bytes length of a narrow string argument: count < 0 means NUL-terminated.
size_t AnsiLength(const char* text, long count);

}  // namespace plat::gdi

// Conversions between the program's narrow texts (the ANSI code page, Western) and the wide
// texts of the Native Wifi API. The platform gives us no code-page conversion of its own, so
// the program carries the one table it needs. Every conversion is bounded by its output and
// always terminates it.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/base/WinTypes.h"

// Returned by the conversions when the output cannot hold the whole text.
inline constexpr std::size_t kAnsiTextOverflow = static_cast<std::size_t>(-1);

// One ANSI byte as its wide character (a byte the code page leaves unassigned keeps its value,
// as the platform's own conversion does).
WCHAR AnsiCharToWide(BYTE byte);
// The wide form of `length` bytes of ANSI text (NULs included) into out[capacity]; the number
// of characters written before the terminator, or kAnsiTextOverflow (out then holds nothing).
std::size_t AnsiToWide(const char* text, std::size_t length, WCHAR* out, std::size_t capacity);
// The ANSI form of a wide text; characters outside the code page become '?'.
std::size_t WideToAnsi(std::wstring_view text, char* out, std::size_t capacity);

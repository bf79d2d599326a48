// Bounded conversions between the program's narrow texts (the system's ANSI code page) and the
// wide texts of the Native Wifi API, over the platform's MultiByteToWideChar and
// WideCharToMultiByte. Every conversion is bounded by its output and always terminates it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

// Returned by the conversions when the output cannot hold the whole text.
inline constexpr std::size_t kAnsiTextOverflow = static_cast<std::size_t>(-1);

// The wide form of `length` bytes of ANSI text (NULs included) into out[capacity]; the number
// of characters written before the terminator, or kAnsiTextOverflow (out then holds nothing).
std::size_t AnsiToWide(const char* text, std::size_t length, WCHAR* out, std::size_t capacity);
// The ANSI form of a wide text into out[capacity], the same way round.
std::size_t WideToAnsi(std::wstring_view text, char* out, std::size_t capacity);
// The ANSI form of a wide text, whole.
std::string WideToAnsiText(std::wstring_view text);
// The ANSI form of as many whole characters of a wide text as fit in maxBytes bytes.
std::string WideToAnsiCut(std::wstring_view text, std::size_t maxBytes);

// Hex text of bytes as the profile files keep it: two lower-case digits per byte on writing,
// either case on reading.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace hextext {

std::string Encode(std::span<const BYTE> bytes);
// True when text is a non-empty, even-length run of hex digits.
bool IsHex(std::string_view text);
// The digit's value, or 255 for any other character.
BYTE DigitValue(char c);
// Decodes whole digit pairs only, at most out.size() bytes; a non-hex character counts as
// 255, as the program's other hex readers take it. Returns the number of bytes written.
std::size_t Decode(std::string_view text, std::span<BYTE> out);
// Strictly decodes text that IsHex accepts; empty otherwise.
std::vector<BYTE> DecodeAll(std::string_view text);

}  // namespace hextext

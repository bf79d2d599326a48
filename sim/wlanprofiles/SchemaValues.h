// Lexical forms of the XML Schema simple types the documents use. Booleans, integers and
// hexBinary collapse surrounding white space, as the schema types do; strings do not.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim::schemavalue {

// "true"/"1" or "false"/"0".
std::optional<bool> boolean(std::string_view text);
// A decimal integer (optional sign) within [min, max].
std::optional<long long> integer(std::string_view text, long long min, long long max);
// hexBinary: an even number of hexadecimal digits. When allowBlanks, blanks between byte
// pairs are skipped (certificate hashes are commonly written "ab cd ef ...").
std::optional<std::vector<std::uint8_t>> hexBinary(std::string_view text, bool allowBlanks = false);
// Lower-case hexadecimal of bytes.
std::string lowerHex(std::span<const std::uint8_t> bytes);
// The value is one of the listed ones (exact, case-sensitive).
bool oneOf(std::string_view text, std::span<const char* const> values);
bool isHexDigit(char32_t c);

}  // namespace sim::schemavalue

/*
 * Converts the text of schema simple types to values and bytes to hex text. The boolean, integer
 * and hex readers trim outer whitespace first, then return nullopt for text that doesn't fit, so
 * callers can tell a refusal from false, zero or empty bytes.
 */
#include "sim/wlanprofiles/SchemaValues.h"

#include <charconv>

namespace sim::schemavalue {
namespace {

// Trims the ends only; inner whitespace stays. The result points into the caller's buffer.
std::string_view collapse(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool isHexDigit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

std::optional<bool> boolean(std::string_view text) {
  text = collapse(text);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

std::optional<long long> integer(std::string_view text, long long min, long long max) {
  text = collapse(text);
  // from_chars accepts a minus sign but no plus, so a leading plus is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow sets ec, and trailing characters, as in "12a", leave end short of the text's end.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<std::vector<std::uint8_t>> hexBinary(std::string_view text, bool allowBlanks) {
  text = collapse(text);
  std::vector<std::uint8_t> out;
  // The pending first digit of a pair, or -1 between pairs.
  int high = -1;
  for (const char c : text) {
    // Blanks may separate pairs but not split one: "0a ff" gives 10, 255, while "0 aff" is
    // refused.
    if (allowBlanks && c == ' ' && high < 0) continue;
    const int v = hexValue(c);
    if (v < 0) return std::nullopt;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  // An odd digit count is refused; empty text yields an empty vector.
  if (high >= 0) return std::nullopt;
  return out;
}

std::string lowerHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

// Exact, case-sensitive match with no trimming.
bool oneOf(std::string_view text, std::span<const char* const> values) {
  for (const char* v : values) {
    if (text == v) return true;
  }
  return false;
}

}  // namespace sim::schemavalue

/*
 * Converts between wide strings and UTF-8, and unpacks UTF-8 into code points. Decoding goes
 * through decodeOne, which steps a position along the text. The two decoders differ in what a bad
 * sequence does: fromUtf8 substitutes and carries on, while codePoints gives up on the whole text.
 * Encoding checks each unit with isScalar before appendUtf8 sees it.
 */
#include "sim/wlanprofiles/WideText.h"

#include <cstdint>

namespace sim::widetext {
namespace {

bool isScalar(std::uint32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// Expects a scalar value already checked by the caller; it has no test of its own for surrogates
// or for values past U+10FFFF.
void appendUtf8(std::uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one sequence at text[pos]; advances pos. nullopt for a malformed sequence (pos then
// moves past the first byte only).
std::optional<std::uint32_t> decodeOne(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(pos);
  std::size_t extra = 0;
  std::uint32_t cp = 0;
  std::uint32_t minimum = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return std::nullopt;
  }
  // The lead byte and its continuation bytes must all remain in the text, so no read below runs
  // past the end.
  if (text.size() - pos <= extra) {
    ++pos;
    return std::nullopt;
  }
  for (std::size_t i = 1; i <= extra; ++i) {
    const std::uint8_t next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return std::nullopt;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past U+10FFFF. E2 82 AC gives 2, then 0x82, then
  // 0x20AC, which passes the 0x800 minimum; C0 80 gives 0, below 0x80, and fails.
  if (cp < minimum || !isScalar(cp)) {
    ++pos;
    return std::nullopt;
  }
  pos += extra + 1;
  return cp;
}

}  // namespace

std::optional<std::string> toUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (const wchar_t wc : text) {
    const auto cp = static_cast<std::uint32_t>(wc);
    if (!isScalar(cp)) return std::nullopt;
    appendUtf8(cp, out);
  }
  return out;
}

// Each failed decode consumes one byte, so a cut-off E2 82 yields two U+FFFD, one per byte.
std::wstring fromUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto cp = decodeOne(text, pos);
    out.push_back(static_cast<wchar_t>(cp.value_or(0xFFFD)));
  }
  return out;
}

std::optional<std::u32string> codePoints(std::string_view text) {
  std::u32string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto cp = decodeOne(text, pos);
    if (!cp) return std::nullopt;
    out.push_back(static_cast<char32_t>(*cp));
  }
  return out;
}

}  // namespace sim::widetext

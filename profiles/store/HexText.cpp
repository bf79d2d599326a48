/*
 * Converts bytes to hex digits and back. DigitValue classifies the characters for both directions
 * of checking: the strict DecodeAll has IsHex test the whole text first, then hands the pairs to
 * the lenient Decode.
 */
#include "profiles/store/HexText.h"

namespace hextext {

std::string Encode(std::span<const BYTE> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (BYTE b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0x0F]);
  }
  return text;
}

BYTE DigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<BYTE>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<BYTE>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<BYTE>(c - 'A' + 10);
  return 255;
}

bool IsHex(std::string_view text) {
  if (text.empty() || text.size() % 2 != 0) return false;
  for (char c : text) {
    if (DigitValue(c) == 255) return false;
  }
  return true;
}

std::size_t Decode(std::string_view text, std::span<BYTE> out) {
  const std::size_t count = std::min(text.size() / 2, out.size());
  for (std::size_t i = 0; i < count; ++i) {
    // The sum keeps only its low byte, so a non-hex pair still yields a value: "4f" gives 16 * 4 +
    // 15 = 79, "zz" gives 16 * 255 + 255 = 4335, stored as 239.
    out[i] = static_cast<BYTE>(16 * DigitValue(text[2 * i]) + DigitValue(text[2 * i + 1]));
  }
  return count;
}

std::vector<BYTE> DecodeAll(std::string_view text) {
  if (!IsHex(text)) return {};
  std::vector<BYTE> bytes(text.size() / 2);
  Decode(text, bytes);
  return bytes;
}

}  // namespace hextext

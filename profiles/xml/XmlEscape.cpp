#include "profiles/xml/XmlEscape.h"

#include <cstring>

namespace {

struct Entity {
  char character;
  const char* replacement;
};

// The order matters: the ampersand goes first. A carriage return is written as a character
// reference, because every XML reader turns a raw one (and a CR LF pair) into a line feed, and
// the service would read another value than the one typed.
constexpr Entity kEntities[] = {
    {'&', "&amp;"}, {' ', "&#32;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"},
    {'\r', "&#13;"},
};

const char* ReplacementOf(char c) {
  for (const Entity& e : kEntities) {
    if (e.character == c) return e.replacement;
  }
  return nullptr;
}

}  // namespace

bool IsXmlCharacter(BYTE byte) { return byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r'; }

BOOL EscapeXmlText(char* text, std::size_t bufferSize) {
  if (text == nullptr || bufferSize == 0) return FALSE;
  const std::size_t length = strnlen(text, bufferSize);
  if (length == bufferSize) return FALSE;  // not terminated inside its buffer
  // Measure first, so that a text that does not fit is left untouched.
  std::size_t escaped = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (!IsXmlCharacter(static_cast<BYTE>(text[i]))) return FALSE;
    const char* r = ReplacementOf(text[i]);
    escaped += r ? std::strlen(r) : 1;
  }
  if (escaped >= bufferSize) return FALSE;
  // Write from the end backwards, in place.
  std::size_t out = escaped;
  text[out] = 0;
  for (std::size_t i = length; i-- > 0;) {
    const char* r = ReplacementOf(text[i]);
    if (r) {
      const std::size_t n = std::strlen(r);
      out -= n;
      std::memcpy(text + out, r, n);
    } else {
      text[--out] = text[i];
    }
  }
  return TRUE;
}

void MakeXmlSafeName(char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (!IsXmlCharacter(static_cast<BYTE>(text[i])) || text[i] == '\t' || text[i] == '\n' ||
        text[i] == '\r') {
      text[i] = '?';
    }
  }
}

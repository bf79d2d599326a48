#include "sim/core/ErrorLine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace sim {
namespace {

// The length of the well-formed UTF-8 sequence at text[at] and its code point; 0 when the
// bytes there are not one (a stray continuation, an overlong form, a surrogate, past U+10FFFF,
// cut short).
std::size_t Utf8Sequence(std::string_view text, std::size_t at, char32_t* code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length;
  char32_t value;
  char32_t smallest;
  if (lead < 0x80) {
    *code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
}

// Characters that act on the terminal or reorder what follows instead of showing.
bool Hidden(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F;
}

}  // namespace

std::string PrintableLine(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    if (out.size() >= kLongestErrorLine) {
      out += "... (" + std::to_string(text.size() - at) + " bytes cut)";
      break;
    }
    char32_t code = 0;
    const std::size_t length = Utf8Sequence(text, at, &code);
    char escaped[16];
    if (length == 0) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at]));
      out += escaped;
      ++at;
    } else if (Hidden(code)) {
      if (code < 0x80) {
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(code));
      } else {
        std::snprintf(escaped, sizeof escaped, "\\u{%04X}", static_cast<unsigned>(code));
      }
      out += escaped;
      at += length;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

void WriteErrorLine(std::string_view text) {
  std::string line = PrintableLine(text);
  line += '\n';
  std::fflush(stderr);  // what stdio still holds comes first
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace sim

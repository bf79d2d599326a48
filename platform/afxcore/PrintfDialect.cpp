#include "platform/afxcore/PrintfDialect.h"

#include <cstring>

namespace afx {

namespace {

bool IsIntegerConversion(char c) { return std::strchr("diouxX", c) != nullptr; }

}  // namespace

std::string TranslatePrintfFormat(const char* format) {
  std::string out;
  if (format == nullptr) return out;
  const char* p = format;
  while (*p != '\0') {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    std::size_t specStart = out.size();
    out += *p++;
    if (*p == '%') {
      out += *p++;
      continue;
    }
    // flags, width, precision pass through unchanged
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) out += *p++;
    while (*p != '\0' && (std::strchr("0123456789*", *p) != nullptr)) out += *p++;
    if (*p == '.') {
      out += *p++;
      while (*p != '\0' && (std::strchr("0123456789*", *p) != nullptr)) out += *p++;
    }
    // length modifiers in the platform's spelling
    std::string length;
    for (;;) {
      if (std::strncmp(p, "I64", 3) == 0) {
        length = "ll";
        p += 3;
      } else if (std::strncmp(p, "I32", 3) == 0) {
        length.clear();
        p += 3;
      } else if (*p == 'I') {
        length = "z";
        ++p;
      } else if (*p == 'l' && p[1] == 'l') {
        length = "ll";
        p += 2;
      } else if (*p != '\0' && std::strchr("hlLjzt", *p) != nullptr) {
        length += *p++;
      } else {
        break;
      }
    }
    char conv = *p;
    if (conv == '\0') break;  // a dangling '%' prints nothing
    ++p;
    if (IsIntegerConversion(conv)) {
      if (length == "l") length.clear();
      out += length;
      out += conv;
    } else if (conv == 's' || conv == 'c') {
      if (length == "h") length.clear();
      out += length;
      out += conv;
    } else if (conv == 'S' || conv == 'C') {
      out += (length == "h") ? "" : "l";
      out += static_cast<char>(conv == 'S' ? 's' : 'c');
    } else if (conv == 'n') {
      // Writing through an argument is never wanted from a format: consume the pointer and
      // print nothing (a zero-precision string reads no characters).
      out.resize(specStart);
      out += "%.0s";
    } else {
      out += length;
      out += conv;
    }
  }
  return out;
}

}  // namespace afx

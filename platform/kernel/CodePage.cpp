/*
 * Converts text by way of a whole intermediate string: the input is decoded or encoded completely,
 * then measured or copied to the caller's buffer. Both directions check their arguments, map the
 * code page to UTF-8 or Western, and convert one character at a time with the helpers here.
 * Because the copy comes last, a conversion that fails on an invalid character leaves the output
 * buffer untouched, while a short buffer receives the part that fits.
 */
#include "platform/kernel/CodePage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/kernel/KernelObject.h"

namespace {

constexpr UINT kUtf8 = 65001;
constexpr UINT kWestern = 1252;
constexpr char32_t kReplacement = 0xFFFD;

// 0x80..0x9F of the Western code page; 0 marks the five slots it leaves undefined, which
// convert to the C1 control of the same number (as the platform's own table does).
constexpr char32_t kWesternHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t WesternToWide(unsigned char byte) {
  // Outside 0x80..0x9F a Western byte equals its code point, so only 32 entries need a table.
  if (byte < 0x80 || byte >= 0xA0) return byte;
  return kWesternHigh[byte - 0x80] ? kWesternHigh[byte - 0x80] : byte;
}

// The Western byte of a character, or -1 when the code page has none.
int WideToWestern(char32_t c) {
  // U+0080..U+009F must go through the table: U+0081 matches an undefined slot and gives 0x81, but
  // U+0080 has no byte, since slot 0x80 holds U+20AC.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i) {
    const char32_t mapped = kWesternHigh[i] ? kWesternHigh[i] : static_cast<char32_t>(0x80 + i);
    if (mapped == c) return 0x80 + i;
  }
  return -1;
}

// Surrogates are excluded because they are not characters in themselves.
bool IsScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The code point of the well-formed UTF-8 sequence at text[i] (its length in `length`), or
// nothing when the bytes there are not one.
bool DecodeUtf8(const unsigned char* text, std::size_t size, std::size_t i, char32_t& cp, std::size_t& length) {
  const unsigned char lead = text[i];
  std::size_t extra = 0;
  // The smallest code point that needs this length; it serves to refuse longer encodings of
  // smaller values.
  char32_t minimum = 0;
  if (lead < 0x80) {
    cp = lead;
    length = 1;
    return true;
  }
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return false;
  }
  // The caller keeps i below size, so the subtraction cannot wrap. With one byte left and one more
  // needed, 1 <= 1 refuses the truncated sequence before reading past the end.
  if (size - i <= extra) return false;
  for (std::size_t k = 1; k <= extra; ++k) {
    const unsigned char next = text[i + k];
    if ((next & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: for E2 82 AC, cp goes from 0x02 to 0x82 to 0x20AC.
    cp = (cp << 6) | (next & 0x3F);
  }
  // C0 80 decodes to 0, below the minimum 0x80, and ED A0 80 to the surrogate 0xD800; both are
  // refused.
  if (cp < minimum || !IsScalar(cp)) return false;
  length = extra + 1;
  return true;
}

// The last branch does not check the range, so callers pass only scalar values. U+20AC takes the
// third branch: 0xE0 | 0x2, 0x80 | 0x02, 0x80 | 0x2C, giving E2 82 AC.
void AppendUtf8(char32_t cp, std::string& out) {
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

// CP_ACP and its aliases name the ANSI code page; 0 for a code page the machine lacks.
UINT Resolve(UINT codePage) {
  // Callers then have just two pages to tell apart, since every alias comes out as kUtf8.
  switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case kUtf8:
      return kUtf8;
    case kWestern:
      return kWestern;
    default:
      return 0;
  }
}

// Lets a caller set the error and return the failure count 0 in one statement.
int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

UINT GetACP() { return kUtf8; }

BOOL IsValidCodePage(UINT codePage) { return codePage != CP_ACP && Resolve(codePage) != 0; }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH multiByte, int cbMultiByte, LPWSTR wide,
                        int cchWideChar) {
  const UINT page = Resolve(codePage);
  if (page == 0 || multiByte == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && wide == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if ((flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) != 0) return Fail(ERROR_INVALID_FLAGS);
  // With -1, "abc" counts as 4 and the result includes the NUL; with an explicit length no
  // terminator is added.
  const std::size_t size = cbMultiByte == -1 ? std::strlen(multiByte) + 1 : static_cast<std::size_t>(cbMultiByte);
  const auto* bytes = reinterpret_cast<const unsigned char*>(multiByte);
  std::u32string out;
  // Each step consumes at least one byte and adds one character, so size is an upper bound.
  out.reserve(size);
  for (std::size_t i = 0; i < size;) {
    if (page == kWestern) {
      out.push_back(WesternToWide(bytes[i++]));
      continue;
    }
    char32_t cp = 0;
    std::size_t length = 0;
    if (DecodeUtf8(bytes, size, i, cp, length)) {
      out.push_back(cp);
      i += length;
    } else {
      if (flags & MB_ERR_INVALID_CHARS) return Fail(ERROR_NO_UNICODE_TRANSLATION);
      // Only one byte is consumed, and UTF-8 decoding resumes at the next. A final E9 with nothing
      // after it thus becomes U+00E9.
      out.push_back(WesternToWide(bytes[i++]));
    }
  }
  if (cchWideChar == 0) return static_cast<int>(out.size());
  const std::size_t fits = std::min(out.size(), static_cast<std::size_t>(cchWideChar));
  for (std::size_t i = 0; i < fits; ++i) wide[i] = static_cast<WCHAR>(out[i]);
  // The check follows the copy, so the caller has the leading characters although the result is 0.
  if (fits < out.size()) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<int>(fits);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int cchWideChar, LPSTR multiByte,
                        int cbMultiByte, LPCCH defaultChar, LPBOOL usedDefaultChar) {
  const UINT page = Resolve(codePage);
  if (page == 0 || wide == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && multiByte == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if ((flags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) != 0) return Fail(ERROR_INVALID_FLAGS);
  // UTF-8 has bytes for every character, so a default could never be used.
  if (page == kUtf8 && (defaultChar != nullptr || usedDefaultChar != nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  std::size_t count = 0;
  if (cchWideChar == -1) {
    while (wide[count] != 0) ++count;
    ++count;  // the terminator too
  } else {
    count = static_cast<std::size_t>(cchWideChar);
  }
  std::string out;
  out.reserve(count);
  bool usedDefault = false;
  for (std::size_t i = 0; i < count; ++i) {
    const auto c = static_cast<char32_t>(wide[i]);
    if (page == kUtf8) {
      if (!IsScalar(c)) {
        if (flags & WC_ERR_INVALID_CHARS) return Fail(ERROR_NO_UNICODE_TRANSLATION);
        AppendUtf8(kReplacement, out);
      } else {
        AppendUtf8(c, out);
      }
      continue;
    }
    const int byte = WideToWestern(c);
    // Zero is a valid byte, the terminator's, so only a negative result means the character is
    // lacking.
    if (byte >= 0) {
      out.push_back(static_cast<char>(byte));
    } else {
      if (flags & WC_ERR_INVALID_CHARS) return Fail(ERROR_NO_UNICODE_TRANSLATION);
      out.push_back(defaultChar != nullptr ? defaultChar[0] : '?');
      usedDefault = true;
    }
  }
  // Set before the size query returns, so a measuring call also reports whether a default was
  // needed.
  if (usedDefaultChar != nullptr) *usedDefaultChar = usedDefault ? TRUE : FALSE;
  if (cbMultiByte == 0) return static_cast<int>(out.size());
  // The limit counts bytes, not characters: U+20AC needs three of them in UTF-8.
  const std::size_t fits = std::min(out.size(), static_cast<std::size_t>(cbMultiByte));
  std::memcpy(multiByte, out.data(), fits);
  if (fits < out.size()) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<int>(fits);
}

// The machine's ANSI code page and its two conversions: UTF-8, with a stray byte read as its
// Western character, the platform's counting rules (the terminator with -1, the size asked
// for with no buffer) and its failures.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/kernel/CodePage.h"
#include "platform/kernel/KernelObject.h"

namespace {

// The length of the wide text is also the expected count, so a character beyond U+FFFF counts as
// however many units WCHAR needs for it.
struct ToWideCase {
  const char* name;
  std::string bytes;
  UINT codePage;
  std::wstring wide;
};
void PrintTo(const ToWideCase& c, std::ostream* os) { *os << c.name; }

// Valid UTF-8 sequences are decoded, and any byte outside one is read alone as Western. In C3 A9
// E9 C3 the first two bytes form one letter, E9 has no continuation bytes and the last C3 is cut
// off by the end, so three characters result. ED A0 80 would encode a surrogate, so its bytes are
// read singly and 80 becomes the euro sign. Literals are split before "and" because a hex escape
// would otherwise swallow the "a".
const ToWideCase kToWide[] = {
    {"Ascii", "Home AP", CP_ACP, L"Home AP"},
    {"Utf8Letters", "Caf\xC3\xA9 \xC3\x91" "and\xC3\xBA", CP_ACP, L"Caf\u00E9 \u00D1and\u00FA"},
    {"Utf8ThreeAndFourBytes", "\xE2\x82\xAC \xF0\x9F\x93\xB6", CP_UTF8, L"\u20AC \U0001F4F6"},
    // A text an older version stored in the Western code page reads as it was written.
    {"WesternBytesOfAnOlderFile", "Caf\xE9 \xD1" "and\xFA \x80", CP_ACP, L"Caf\u00E9 \u00D1and\u00FA \u20AC"},
    {"StrayBytesAmongUtf8", "\xC3\xA9\xE9\xC3", CP_ACP, L"\u00E9\u00E9\u00C3"},
    {"OverlongIsNotUtf8", "\xC0\xAF", CP_ACP, L"\u00C0\u00AF"},
    {"SurrogateIsNotUtf8", "\xED\xA0\x80", CP_ACP, L"\u00ED\u00A0\u20AC"},
    {"WesternCodePage", "\xC3\xA9\x93", 1252, L"\u00C3\u00A9\u201C"},
    {"WesternUndefinedSlot", "\x81", 1252, L"\u0081"},
};

class CodePageToWide : public ::testing::TestWithParam<ToWideCase> {};

// Converts each text three times: with no buffer to ask for the size, with room to spare, and with
// -1 as the length.
TEST_P(CodePageToWide, ConvertsAndCountsAsThePlatform) {
  const ToWideCase& c = GetParam();
  const int size = static_cast<int>(c.bytes.size());
  ASSERT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes.data(), size, nullptr, 0), static_cast<int>(c.wide.size()));
  // Four spare units filled with a marker reveal a write past the reported count.
  std::vector<WCHAR> out(c.wide.size() + 4, L'#');
  ASSERT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes.data(), size, out.data(), static_cast<int>(out.size())),
            static_cast<int>(c.wide.size()));
  EXPECT_EQ(std::wstring(out.data(), c.wide.size()), c.wide);
  EXPECT_EQ(out[c.wide.size()], L'#') << "nothing written past the text";
  // -1: NUL-terminated, and the terminator is counted and written.
  std::vector<WCHAR> terminated(c.wide.size() + 1, L'#');
  EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes.c_str(), -1, terminated.data(),
                                static_cast<int>(terminated.size())),
            static_cast<int>(c.wide.size()) + 1);
  EXPECT_EQ(terminated.back(), L'\0');
}

INSTANTIATE_TEST_SUITE_P(Texts, CodePageToWide, ::testing::ValuesIn(kToWide),
                         [](const auto& info) { return std::string(info.param.name); });

// The last field is compared only for code page 1252, since the flag is not passed for UTF-8.
struct ToNarrowCase {
  const char* name;
  std::wstring wide;
  UINT codePage;
  std::string bytes;
  bool usedDefault;
};
void PrintTo(const ToNarrowCase& c, std::ostream* os) { *os << c.name; }

const ToNarrowCase kToNarrow[] = {
    {"Ascii", L"Home AP", CP_ACP, "Home AP", false},
    {"Utf8Letters", L"Caf\u00E9 \u00D1and\u00FA", CP_ACP, "Caf\xC3\xA9 \xC3\x91" "and\xC3\xBA", false},
    {"Utf8FourBytes", L"\U0001F4F6", CP_UTF8, "\xF0\x9F\x93\xB6", false},
    {"NoCharacterBecomesReplacement", std::wstring(1, static_cast<WCHAR>(0xD800)), CP_ACP, "\xEF\xBF\xBD", false},
    {"WesternCodePage", L"\u00E9\u201C\u20AC", 1252, "\xE9\x93\x80", false},
    {"OutsideWesternBecomesDefault", L"\u041A7", 1252, "?7", true},
};

class CodePageToNarrow : public ::testing::TestWithParam<ToNarrowCase> {};

TEST_P(CodePageToNarrow, ConvertsAndCountsAsThePlatform) {
  const ToNarrowCase& c = GetParam();
  // Every code page but 1252 counts as UTF-8 here, CP_ACP included, so a row with another code
  // page would need this line changed.
  const bool utf8 = c.codePage != 1252;
  // Starts as TRUE so that a row expecting false passes only if the call really clears it.
  BOOL usedDefault = TRUE;
  LPBOOL used = utf8 ? nullptr : &usedDefault;  // the platform refuses the flag for UTF-8
  const int count = static_cast<int>(c.wide.size());
  ASSERT_EQ(WideCharToMultiByte(c.codePage, 0, c.wide.data(), count, nullptr, 0, nullptr, used),
            static_cast<int>(c.bytes.size()));
  std::string out(c.bytes.size() + 4, '#');
  ASSERT_EQ(WideCharToMultiByte(c.codePage, 0, c.wide.data(), count, out.data(), static_cast<int>(out.size()),
                                nullptr, used),
            static_cast<int>(c.bytes.size()));
  EXPECT_EQ(out.substr(0, c.bytes.size()), c.bytes);
  EXPECT_EQ(out[c.bytes.size()], '#');
  if (!utf8) {
    EXPECT_EQ(usedDefault != FALSE, c.usedDefault);
  }
  // A row longer than 31 bytes would need a larger buffer, as the terminator is stored too.
  char terminated[32];
  EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.wide.c_str(), -1, terminated, sizeof terminated, nullptr, used),
            static_cast<int>(c.bytes.size()) + 1);
  EXPECT_EQ(std::string(terminated), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, CodePageToNarrow, ::testing::ValuesIn(kToNarrow),
                         [](const auto& info) { return std::string(info.param.name); });

// The ANSI code page being UTF-8 is what lets the tables above use CP_ACP for UTF-8 text. 932 also
// serves below as the unknown code page.
TEST(CodePage, TheAnsiCodePageIsUtf8) {
  EXPECT_EQ(GetACP(), 65001u);
  EXPECT_TRUE(IsValidCodePage(65001));
  EXPECT_TRUE(IsValidCodePage(1252));
  EXPECT_FALSE(IsValidCodePage(932));
}

TEST(CodePage, FailuresAreReportedAsThePlatformDoes) {
  struct Failure {
    const char* what;
    // The call is kept as a function so that it runs inside the loop, after the last error has
    // been reset.
    std::function<int()> call;
    DWORD error;
  };
  // Four units is deliberately tight: six letters do not fit. The narrow case passes a size of 3,
  // one less than the two letters need at two bytes each.
  WCHAR wide[4];
  char narrow[4];
  BOOL used = FALSE;
  const Failure cases[] = {
      {"short wide buffer", [&] { return MultiByteToWideChar(CP_ACP, 0, "abcdef", 6, wide, 4); },
       ERROR_INSUFFICIENT_BUFFER},
      {"short narrow buffer",
       [&] { return WideCharToMultiByte(CP_ACP, 0, L"\u00E9\u00E9", 2, narrow, 3, nullptr, nullptr); },
       ERROR_INSUFFICIENT_BUFFER},
      {"unknown code page", [&] { return MultiByteToWideChar(932, 0, "a", 1, wide, 4); }, ERROR_INVALID_PARAMETER},
      {"no text", [&] { return MultiByteToWideChar(CP_ACP, 0, nullptr, 1, wide, 4); }, ERROR_INVALID_PARAMETER},
      {"invalid sequence asked to fail",
       [&] { return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "a\xE9", 2, wide, 4); },
       ERROR_NO_UNICODE_TRANSLATION},
      {"no character asked to fail",
       [&] {
         // Only the surrogate is passed, as the count is 1. With the flag set the call must fail,
         // where the table above expects a replacement character.
         const WCHAR lone[] = {0xD800, 0};
         return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 1, narrow, 4, nullptr, nullptr);
       },
       ERROR_NO_UNICODE_TRANSLATION},
      {"default character flag with UTF-8",
       [&] { return WideCharToMultiByte(CP_UTF8, 0, L"a", 1, narrow, 4, nullptr, &used); }, ERROR_INVALID_PARAMETER},
      {"unknown flag", [&] { return MultiByteToWideChar(CP_ACP, 0x40000000, "a", 1, wide, 4); }, ERROR_INVALID_FLAGS},
  };
  for (const Failure& f : cases) {
    // Cleared before each call, so an error left by the previous row cannot be mistaken for this
    // one's.
    SetLastError(0);
    EXPECT_EQ(f.call(), 0) << f.what;
    EXPECT_EQ(GetLastError(), f.error) << f.what;
  }
  // Repeated because later rows have reused the buffer. The call reports failure, yet the first
  // four letters are stored.
  MultiByteToWideChar(CP_ACP, 0, "abcdef", 6, wide, 4);
  EXPECT_EQ(std::wstring(wide, 4), L"abcd") << "a short buffer holds what fitted";
  // Three bytes give two characters, "a" and one accented letter, so the strict flag rejects only
  // malformed input such as the lone E9 above.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "a\xC3\xA9", 3, wide, 4), 2) << "valid UTF-8 passes";
}

}  // namespace

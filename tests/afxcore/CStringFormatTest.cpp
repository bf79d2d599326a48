/*
 * Pins the printf dialect of CString formatting. The table test sends each conversion through F
 * and so through FormatV, while the later tests call Format and AppendFormat directly for
 * arguments that point into the target, appended text, long output and %n.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/afxcore/CString.h"

namespace {

struct FormatCase {
  // A captureless lambda converts to this plain function pointer, so each row is formatted inside
  // the loop and not while the table is built.
  const char* expected;
  CString (*make)();
};

CString F(const char* format, ...) {
  // FormatV takes a va_list, so the variadic arguments are opened here and closed again before the
  // result is returned.
  CString s;
  va_list args;
  va_start(args, format);
  s.FormatV(format, args);
  va_end(args);
  return s;
}

TEST(CStringFormat, PrintfConversionsInThePlatformDialect) {
  const FormatCase cases[] = {
      {"abc 42", [] { return F("%s %d", "abc", 42); }},
      {"-7|4294967289", [] { return F("%d|%u", -7, static_cast<unsigned>(-7)); }},
      {"ff FF 0A", [] { return F("%x %X %02X", 255, 255, 10); }},
      {"00:1A:2B", [] { return F("%02X:%02X:%02X", 0, 0x1A, 0x2B); }},
      {"[   42][42   ][00042]", [] { return F("[%5d][%-5d][%05d]", 42, 42, 42); }},
      {"3.14 2.500000", [] { return F("%.2f %f", 3.14159, 2.5); }},
      {"x=Q", [] { return F("x=%c", 'Q'); }},
      {"100%", [] { return F("%d%%", 100); }},
      // LONG and DWORD are 32 bits: "%ld"/"%lu" read 32-bit arguments here as there.
      {"-5 4000000000", [] { return F("%ld %lu", static_cast<LONG>(-5), static_cast<DWORD>(4000000000u)); }},
      {"0x0000BEEF", [] { return F("0x%08lX", static_cast<DWORD>(0xBEEF)); }},
      {"12345678901234", [] { return F("%I64d", static_cast<LONGLONG>(12345678901234LL)); }},
      {"18446744073709551615", [] { return F("%I64u", ~0ULL); }},
      {"narrow", [] { return F("%hs", "narrow"); }},
      {"wide", [] { return F("%ls", L"wide"); }},
      {"wide too", [] { return F("%S", L"wide too"); }},
      {"(null)", [] { return F("%s", static_cast<const char*>(nullptr)); }},
      {"", [] { return F(""); }},
  };
  for (const FormatCase& c : cases) {
    EXPECT_STREQ(c.expected, c.make().GetString());
  }
}

TEST(CStringFormat, FormatMayReadTheStringItIsWriting) {
  CString s("abc");
  // The argument points into the buffer that Format is about to replace, so the output has to be
  // complete before the old text is given up.
  s.Format("<%s>", s.GetString());
  EXPECT_STREQ("<abc>", s);
  s.AppendFormat("%s!", s.GetString());
  EXPECT_STREQ("<abc><abc>!", s);
}

TEST(CStringFormat, AppendFormatKeepsTheOldText) {
  CString s("Rate: ");
  s.AppendFormat("%d Mbps", 54);
  EXPECT_STREQ("Rate: 54 Mbps", s);
  s.Format("%d", 1);
  EXPECT_STREQ("1", s);
}

TEST(CStringFormat, LongOutputIsNotTruncated) {
  CString big('x', 5000);
  CString s;
  s.Format("[%s]", big.GetString());
  // 5000 characters plus the two brackets.
  EXPECT_EQ(5002, s.GetLength());
}

TEST(CStringFormat, WriteBackConversionPrintsNothing) {
  int n = 0;
  CString s;
  s.Format("ab%ncd", &n);
  EXPECT_STREQ("abcd", s);
  // The pointer is still passed for %n, but nothing is stored through it: a working %n would have
  // left 2 here.
  EXPECT_EQ(0, n);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "platform/certstore/DateFormat.h"
#include "platform/kernel/Time.h"
#include "sim/core/Clock.h"
#include "tests/support/CaseName.h"

namespace {

SYSTEMTIME Date(int y, int m, int d) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(m);
  t.wDay = static_cast<WORD>(d);
  t.wDayOfWeek = 6;  // wrong on purpose: the day of the week is worked out
  return t;
}

struct DateCase {
  SYSTEMTIME date;
  DWORD flags;
  const char* picture;
  const char* expected;
};

void PrintTo(const DateCase& c, std::ostream* os) {
  *os << c.date.wYear << "-" << c.date.wMonth << "-" << c.date.wDay << " flags " << c.flags;
  if (c.picture) *os << " picture " << c.picture;
}

class DateFormatTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateFormatTest, FormatsAsTheUsersLocale) {
  const DateCase& c = GetParam();
  const int size = GetDateFormatA(LOCALE_USER_DEFAULT, c.flags, &c.date, c.picture, nullptr, 0);
  ASSERT_EQ(size, static_cast<int>(std::strlen(c.expected)) + 1);
  std::string text(static_cast<std::size_t>(size), '#');
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, c.flags, &c.date, c.picture, text.data(), size), size);
  EXPECT_STREQ(text.c_str(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DateFormatTest,
    ::testing::Values(DateCase{Date(2030, 12, 31), DATE_SHORTDATE, nullptr, "12/31/2030"},
                      DateCase{Date(2009, 1, 5), DATE_SHORTDATE, nullptr, "1/5/2009"},
                      DateCase{Date(2009, 1, 5), 0, nullptr, "1/5/2009"},
                      DateCase{Date(2009, 1, 5), DATE_LONGDATE, nullptr, "Monday, January 5, 2009"},
                      DateCase{Date(2008, 2, 29), 0, "dd.MM.yy", "29.02.08"},
                      DateCase{Date(2008, 2, 29), 0, "ddd MMM yyyy", "Fri Feb 2008"},
                      DateCase{Date(2008, 2, 29), 0, "'Day' d 'of' M''", "Day 29 of 2"},
                      DateCase{Date(2008, 2, 29), 0, "'it''s' y", "it's 8"}),
    testsupport::PrintedCaseName());

TEST(DateFormatErrors, ReportedAsThePlatformDoes) {
  const SYSTEMTIME date = Date(2030, 12, 31);
  char small[5];
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, small, sizeof small), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  char text[32];
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, "d", text, sizeof text), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  const SYSTEMTIME bad = Date(2009, 2, 29);
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &bad, nullptr, text, sizeof text), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(DateFormatErrors, NoDateMeansTodayOnTheMachineClock) {
  sim::Clock::get().setVirtual(1800013600000LL);  // 15 January 2027
  char text[32];
  EXPECT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, text, sizeof text), 0);
  EXPECT_STREQ(text, "1/15/2027");
  sim::Clock::get().setReal();
}

}  // namespace

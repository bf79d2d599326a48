/*
 * Checks conversion between FILETIME and SYSTEMTIME, then the functions that tell the current
 * time. The conversions depend on their arguments alone, so those tests run without the kernel
 * fixture. The MachineTime tests use it to start at a fixed virtual moment, which sleeping or
 * advancing the clock moves on by exact amounts.
 */
#include "KernelFixture.h"

#include <ostream>
#include "platform/kernel/Kernel.h"

namespace {

struct DateCase {
  const char* name;
  // Counted in 100 ns units from the start of 1601, UTC.
  ULONGLONG fileTime;
  SYSTEMTIME st;  // year, month, day of week, day, hour, minute, second, ms
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class KnownDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(KnownDates, ConvertBothWays) {
  const DateCase& c = GetParam();
  FILETIME ft = plat::MakeFileTime(c.fileTime);
  SYSTEMTIME st{};
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
  EXPECT_EQ(st.wYear, c.st.wYear);
  EXPECT_EQ(st.wMonth, c.st.wMonth);
  EXPECT_EQ(st.wDayOfWeek, c.st.wDayOfWeek);
  EXPECT_EQ(st.wDay, c.st.wDay);
  EXPECT_EQ(st.wHour, c.st.wHour);
  EXPECT_EQ(st.wMinute, c.st.wMinute);
  EXPECT_EQ(st.wSecond, c.st.wSecond);
  EXPECT_EQ(st.wMilliseconds, c.st.wMilliseconds);
  SYSTEMTIME in = c.st;
  // No row falls on day 6, so the value is wrong for each of them.
  in.wDayOfWeek = 6;  // ignored on the way in
  FILETIME back{};
  ASSERT_TRUE(SystemTimeToFileTime(&in, &back));
  EXPECT_EQ(plat::FileTimeValue(back), c.fileTime);
}

// 1970 begins 11644473600 seconds after 1601, and times 10,000,000 that is the second row's value.
// All the values are whole milliseconds, multiples of 10,000, so nothing is lost on the way back.
INSTANTIATE_TEST_SUITE_P(
    Epochs, KnownDates,
    ::testing::Values(
        DateCase{"Epoch1601", 0, {1601, 1, 1, 1, 0, 0, 0, 0}},
        DateCase{"Unix1970", 116444736000000000ull, {1970, 1, 4, 1, 0, 0, 0, 0}},
        DateCase{"LeapDay2000", 125963012967890000ull, {2000, 2, 2, 29, 12, 34, 56, 789}},
        DateCase{"VirtualStart", 134417988000000000ull, {2026, 12, 2, 15, 9, 0, 0, 0}},
        DateCase{"EndOf2008", 128752415999990000ull, {2008, 12, 3, 31, 23, 59, 59, 999}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeConversion, RejectsOutOfRangeFields) {
  const SYSTEMTIME bad[] = {
      {2009, 13, 0, 1, 0, 0, 0, 0},   // month
      {2001, 2, 0, 29, 0, 0, 0, 0},   // not a leap year
      {1900, 2, 0, 29, 0, 0, 0, 0},   // century rule
      {2009, 1, 0, 1, 24, 0, 0, 0},   // hour
      {2009, 1, 0, 1, 0, 60, 0, 0},   // minute
      {2009, 1, 0, 1, 0, 0, 0, 1000},  // milliseconds
      {1600, 12, 0, 31, 0, 0, 0, 0},  // before the epoch
      {2009, 1, 0, 0, 0, 0, 0, 0},    // day 0
  };
  for (const SYSTEMTIME& st : bad) {
    FILETIME ft{};
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // FILETIME's members are low word, then high word. With the top bit set the value is negative as
  // a signed 64-bit number, and the conversion refuses it.
  FILETIME topBit{0, 0x80000000u};
  SYSTEMTIME st{};
  EXPECT_FALSE(FileTimeToSystemTime(&topBit, &st));
  // The high word decides first: c is 2 * 2^32 and so exceeds b, 2^32 + 6, despite its smaller low
  // word.
  FILETIME a{5, 1}, b{6, 1}, c{0, 2};
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_EQ(CompareFileTime(&c, &b), 1);
  EXPECT_EQ(CompareFileTime(&a, &a), 0);
}

class MachineTime : public KernelFixture {};

TEST_F(MachineTime, FollowsTheVirtualClockAndWraps) {
  SYSTEMTIME st{};
  GetSystemTime(&st);
  EXPECT_EQ(st.wYear, 2026);
  EXPECT_EQ(st.wHour, 9);
  EXPECT_EQ(GetTickCount(), 0u);
  Sleep(1500);  // a sleep moves virtual time
  EXPECT_EQ(GetTickCount(), 1500u);
  FILETIME ft{};
  GetSystemTimeAsFileTime(&ft);
  EXPECT_EQ(plat::FileTimeValue(ft), 134417988000000000ull + 1500 * 10000ull);
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  // Dividing the frequency by 1000 gives counts per millisecond, so the quotient is elapsed
  // milliseconds whatever the frequency is.
  EXPECT_EQ(c.QuadPart / (f.QuadPart / 1000), 1500);
  // From 1500 this lands on 2^32 + 5. The 32-bit tick count wraps to 5 while the 64-bit one keeps
  // the full value.
  clock.advance((1LL << 32) - 1500 + 5);
  EXPECT_EQ(GetTickCount(), 5u);
  EXPECT_EQ(GetTickCount64(), (1ull << 32) + 5);
}

struct OffsetCase {
  int minutes;
  WORD hour;
  WORD minute;
  WORD day;
};

TEST_F(MachineTime, LocalTimeIsTheScenarioOffset) {
  // UTC stays at 09:00 on the 15th for every row. An offset of 330 minutes gives 14:30, and 900
  // minutes is 15 hours, which reaches midnight and moves the day to the 16th.
  const OffsetCase cases[] = {{0, 9, 0, 15}, {120, 11, 0, 15}, {-300, 4, 0, 15},
                              {330, 14, 30, 15}, {900, 0, 0, 16}};
  for (const OffsetCase& c : cases) {
    setOs({{"utcOffsetMinutes", c.minutes}});
    SYSTEMTIME st{};
    GetLocalTime(&st);
    EXPECT_EQ(st.wHour, c.hour) << c.minutes;
    EXPECT_EQ(st.wMinute, c.minute) << c.minutes;
    EXPECT_EQ(st.wDay, c.day) << c.minutes;
    FILETIME utc{}, local{}, back{};
    GetSystemTimeAsFileTime(&utc);
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    // A minute is 600,000,000 units. The subtraction is unsigned, and the cast to signed restores
    // the negative result for -300.
    EXPECT_EQ(static_cast<LONGLONG>(plat::FileTimeValue(local) - plat::FileTimeValue(utc)),
              c.minutes * 600000000LL);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(plat::FileTimeValue(back), plat::FileTimeValue(utc));
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "sim/core/Scenario.h"
#include "tests/profilestore/StoreFixture.h"
#include "tests/support/CaseName.h"

namespace {

// Seconds of a UTC calendar time, to compare with (timegm is the host's, not the code's).
std::time_t Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  return ::timegm(&tm);
}

struct ActiveTimeCase {
  const char* text;
  std::time_t expected;
};

void PrintTo(const ActiveTimeCase& c, std::ostream* os) {
  *os << (c.text ? ::testing::PrintToString(c.text) : std::string("no value"));
}

class ActiveTimeTest : public StoreFixture, public ::testing::WithParamInterface<ActiveTimeCase> {};

TEST_P(ActiveTimeTest, ParsedWithEachFieldClampedAlone) {
  EXPECT_EQ(ParseActiveTime(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ActiveTimeTest,
    ::testing::Values(
        ActiveTimeCase{"2009, 6, 15, 13, 45, 30", Utc(2009, 6, 15, 13, 45, 30)},
        // The last second of a year and the first: stamps compare as the instants they name.
        ActiveTimeCase{"2009, 12, 31, 23, 59, 59", Utc(2009, 12, 31, 23, 59, 59)},
        ActiveTimeCase{"2008, 1, 1, 0, 0, 0", Utc(2008, 1, 1)},
        ActiveTimeCase{"2009, 13, 0, 24, 60, 60", Utc(2009, 1, 1)},
        ActiveTimeCase{"", Utc(1971, 1, 1)},
        ActiveTimeCase{nullptr, Utc(1971, 1, 1)},
        ActiveTimeCase{"2010, 3, 4", Utc(2010, 3, 4)},
        ActiveTimeCase{"1970, 5, 5, 5, 5, 5", Utc(1971, 5, 5, 5, 5, 5)},
        ActiveTimeCase{"3001, 1, 1", Utc(1971, 1, 1)},
        ActiveTimeCase{"3000, 12, 31, 23, 59, 59", Utc(3000, 12, 31, 23, 59, 59)},
        ActiveTimeCase{"2012, -1, 32, -1, -1, -1", Utc(2012, 1, 1)},
        // Runs of commas are one separator, leading ones are skipped, blanks are trimmed.
        ActiveTimeCase{",,2011,,2,,3 ,\t4\t, 5 ,6", Utc(2011, 2, 3, 4, 5, 6)},
        // A day past its month rolls over as the local-time conversion does.
        ActiveTimeCase{"2009, 2, 31, 0, 0, 0", Utc(2009, 3, 3)},
        ActiveTimeCase{"2008, 2, 30", Utc(2008, 3, 1)},
        ActiveTimeCase{"garbage", Utc(1971, 1, 1)},
        ActiveTimeCase{"2009x, 7y, 8, 9", Utc(2009, 7, 8, 9)}),
    testsupport::PrintedCaseName());

TEST_F(StoreFixture, StampWritesTheLocalTimeOfTheMachineClock) {
  nlohmann::json scenario = sim::Scenario::embeddedDefault();
  scenario["os"]["utcOffsetMinutes"] = 120;
  sim::Scenario::set(scenario);
  sim::Clock::get().setVirtual(static_cast<sim::Millis>(Utc(2009, 3, 4, 22, 30, 5)) * 1000);

  ASSERT_TRUE(StampProfileActiveTime(kAdapter, "Home"));
  const std::string stamp = read(kProfileFileProfiles, "Home", "ActiveTime");
  EXPECT_EQ(stamp, "2009, 3, 5, 0, 30, 5");
  // Read back as the same instant.
  EXPECT_EQ(ParseActiveTime(stamp.c_str()), Utc(2009, 3, 4, 22, 30, 5));

  SYSTEMTIME t{};
  t.wYear = 2010;
  t.wMonth = 11;
  t.wDay = 2;
  t.wHour = 7;
  t.wMinute = 8;
  t.wSecond = 9;
  EXPECT_STREQ(FormatActiveTime(t), "2010, 11, 2, 7, 8, 9");
}

}  // namespace

/*
 * Pins down the contents of a rate table that has two lookups: a legacy index giving rate and
 * width, and a key of channel width, guard interval and MCS giving a rate. Hits are compared with
 * literal values. Misses must return FALSE, and where outputs are checked they must keep their
 * preset value. The fixture calls Init first, because a table without it finds nothing.
 */
#include "mainwnd/httable/CHTTable.h"

#include <gtest/gtest.h>

namespace {

class CHTTableTest : public ::testing::Test {
 protected:
  void SetUp() override { table.Init(); }
  CHTTable table;
};

TEST_F(CHTTableTest, EveryLegacyIndex) {
  struct Row {
    int index;
    double rate;
    int width;
  };
  const Row rows[] = {
      {0, 54.0, 20},   {1, 81.0, 20},   {2, 108.0, 20},  {3, 121.5, 20},  {4, 135.0, 20},
      {5, 54.0, 20},   {6, 81.0, 20},   {7, 108.0, 20},  {8, 121.5, 20},  {9, 135.0, 20},
      {10, 108.0, 40}, {11, 162.0, 40}, {12, 216.0, 40}, {13, 243.0, 40}, {14, 270.0, 40},
  };
  for (const Row& r : rows) {
    // Set again for each row to a value no entry holds, so a result left from the previous row
    // cannot pass.
    double rate = -1;
    int width = -1;
    ASSERT_EQ(table.GetRateByIndex(r.index, rate, width), TRUE) << r.index;
    EXPECT_DOUBLE_EQ(rate, r.rate) << r.index;
    EXPECT_EQ(width, r.width) << r.index;
  }
}

TEST_F(CHTTableTest, LegacyIndicesOutsideTheTable) {
  // 15 is the first index past the end, and -1 checks the lower bound.
  for (int index : {15, 100, -1}) {
    double rate = -1;
    int width = -1;
    EXPECT_EQ(table.GetRateByIndex(index, rate, width), FALSE) << index;
    EXPECT_EQ(rate, -1) << index;
    EXPECT_EQ(width, -1) << index;
  }
  CHTTable empty;  // before Init nothing is there
  double rate = 0;
  int width = 0;
  EXPECT_EQ(empty.GetRateByIndex(0, rate, width), FALSE);
}

TEST_F(CHTTableTest, EveryHtKey) {
  // Rows go 20 MHz long, 20 MHz short, 40 MHz long, 40 MHz short; columns are the MCS. Rates
  // cannot be derived by doubling: with the short interval at 20 MHz, MCS 0 is 7.2 but MCS 8 is
  // 14.444, not 14.4.
  const double rates[4][16] = {
      {6.5, 13.0, 19.5, 26.0, 39.0, 52.0, 58.5, 65.0, 13.0, 26.0, 39.0, 52.0, 78.0, 104.0, 117.0,
       130.0},
      {7.2, 14.4, 21.7, 28.9, 43.3, 57.8, 65.0, 72.2, 14.444, 28.889, 43.333, 57.778, 86.667,
       115.556, 130.0, 144.444},
      {13.5, 27.0, 40.5, 54.0, 81.0, 108.0, 121.5, 135.0, 27.0, 54.0, 81.0, 108.0, 162.0, 216.0,
       243.0, 270.0},
      {15.0, 30.0, 45.0, 60.0, 90.0, 120.0, 135.0, 150.0, 30.0, 60.0, 90.0, 120.0, 180.0, 240.0,
       270.0, 300.0},
  };
  for (int row = 0; row < 4; ++row) {
    const BOOL is40 = row >= 2 ? TRUE : FALSE;
    const BOOL sgi = row % 2 == 1 ? TRUE : FALSE;
    for (int mcs = 0; mcs < 16; ++mcs) {
      double rate = -1;
      ASSERT_EQ(table.GetHTRate(is40, sgi, mcs, rate), TRUE) << row << "/" << mcs;
      EXPECT_DOUBLE_EQ(rate, rates[row][mcs]) << "40MHz " << is40 << " SGI " << sgi << " MCS " << mcs;
    }
  }
  struct Extra {
    BOOL sgi;
    int mcs;
    double rate;
  };
  for (const Extra& e : {Extra{FALSE, 32, 6.0}, Extra{FALSE, 33, 39.0}, Extra{TRUE, 32, 6.7},
                         Extra{TRUE, 33, 43.3}}) {
    double rate = -1;
    ASSERT_EQ(table.GetHTRate(TRUE, e.sgi, e.mcs, rate), TRUE) << e.mcs;
    EXPECT_DOUBLE_EQ(rate, e.rate) << "SGI " << e.sgi << " MCS " << e.mcs;
  }
  // Four rows of 16 plus the four extra keys make 68.
  EXPECT_EQ(table.HtCount(), 68u);
  EXPECT_EQ(table.LegacyCount(), 15u);
}

TEST_F(CHTTableTest, HtKeysThatDoNotExistLeaveTheRateUntouched) {
  struct Miss {
    BOOL is40;
    BOOL sgi;
    int mcs;
  };
  // 16 falls in the gap between 15 and 32, and 34 is just past the last key.
  const Miss misses[] = {
      {FALSE, FALSE, 32}, {FALSE, TRUE, 32},  // the 20 MHz duplicate: refused at once
      {FALSE, FALSE, 33}, {FALSE, TRUE, 33},  // no 20 MHz key
      {TRUE, FALSE, 16},  {TRUE, TRUE, 34}, {FALSE, FALSE, -1},
  };
  for (const Miss& m : misses) {
    double rate = -7;
    EXPECT_EQ(table.GetHTRate(m.is40, m.sgi, m.mcs, rate), FALSE) << m.is40 << "/" << m.sgi << "/" << m.mcs;
    EXPECT_EQ(rate, -7);
  }
}

// The two flags are read differently, so they must not be normalised alike: treating 2 as true for
// the guard interval would give 150.0 instead of 135.0.
TEST_F(CHTTableTest, OnlyAShortGiFlagOfOneSelectsTheShortGuardInterval) {
  double rate = 0;
  ASSERT_EQ(table.GetHTRate(TRUE, 2, 7, rate), TRUE);
  EXPECT_DOUBLE_EQ(rate, 135.0);  // long GI
  ASSERT_EQ(table.GetHTRate(5, TRUE, 7, rate), TRUE);
  EXPECT_DOUBLE_EQ(rate, 150.0);  // any nonzero width flag is 40 MHz
}

// With the fixture's own call this is the third Init, and the counts show that entries are not
// added twice.
TEST_F(CHTTableTest, InitAgainKeepsBothTables) {
  table.Init();
  table.Init();
  EXPECT_EQ(table.LegacyCount(), 15u);
  EXPECT_EQ(table.HtCount(), 68u);
  double rate = 0;
  ASSERT_EQ(table.GetHTRate(FALSE, TRUE, 15, rate), TRUE);
  EXPECT_DOUBLE_EQ(rate, 144.444);
}

}  // namespace

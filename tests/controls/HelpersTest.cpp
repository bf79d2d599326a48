// The shared text and conversion helpers, and the lower-drawer switch on a host with panes.
#include <gtest/gtest.h>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "tests/controls/ControlsFixture.h"

namespace {

struct RssiCase {
  int dbm;
  int percent;
};

// The table fits two lines, cut to whole numbers: 24 + 26 * (dbm + 80) / 10 from -80 to -51, and
// 26 * (dbm + 90) / 10 from -90 to -81. So -75 gives 24 + 13 = 37. At -80 the lower line would
// give 26; the expected 24 settles which band owns that edge.
TEST(DialogHelpers, RssiToPercentFollowsTheThreeBands) {
  const RssiCase cases[] = {{-20, 100}, {-50, 100}, {-51, 99}, {-60, 76}, {-70, 50}, {-75, 37},
                            {-80, 24},  {-81, 23},  {-85, 13}, {-90, 0},  {-91, 0},  {-120, 0}};
  for (const RssiCase& c : cases) EXPECT_EQ(RssiToPercent(c.dbm), c.percent) << c.dbm << " dBm";
}

TEST(DialogHelpers, HexToBytesReadsPairsAndCountsNonHexAs255) {
  BYTE out[2] = {0, 0};
  HexToBytes("0aFF", out, 2);
  EXPECT_EQ(out[0], 0x0A);
  EXPECT_EQ(out[1], 0xFF);
  // 'g' is 255: 16 * 255 + 1 keeps its low byte.
  BYTE bad[1] = {0};
  // The sum is 4081, or 0xFF1, so the byte ends as 0xF1, which looks like any other value.
  HexToBytes("g1", bad, 1);
  EXPECT_EQ(bad[0], static_cast<BYTE>(16 * 255 + 1));
  EXPECT_EQ(HexDigitValue('z'), 255);
}

struct SplitCase {
  const char* text;
  int separators;
  std::vector<std::string> pieces;
};

// The result counts separators, not pieces, so it cannot bound a loop over the output: "a;b;c"
// gives 2 with three pieces. Text without a separator yields no piece at all, so a caller must
// handle a count of 0 itself.
TEST(DialogHelpers, SplitStringCountsEverySeparatorAndDropsEmptyPieces) {
  const SplitCase cases[] = {
      {"a;b;c", 2, {"a", "b", "c"}},
      {"a;;b", 2, {"a", "b"}},
      {"abc", 0, {}},
      {";a", 1, {"a"}},
      {"a;", 1, {"a"}},
      {"", 0, {}},
  };
  for (const SplitCase& c : cases) {
    CStringArray out;
    EXPECT_EQ(CHideDlg::SplitString(c.text, ";", &out), c.separators) << c.text;
    ASSERT_EQ(out.GetSize(), static_cast<INT_PTR>(c.pieces.size())) << c.text;
    for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(std::string(out[i].GetString()), c.pieces[i]);
  }
}

TEST(DialogHelpers, MapWirelessModeIndexHasNoCodeForSeven) {
  const int expected[] = {1, 0, 3, 4, 2, 5, 6, -1, 8, 9, -1};
  for (int index = -1; index <= 10; ++index) {
    // A value no index maps to, which shows that a refused index (-1, 7 or 10) leaves the caller's
    // variable alone.
    int code = 1234;
    const int want = index < 0 ? -1 : expected[index];
    EXPECT_EQ(MapWirelessModeIndex(index, &code), want >= 0 ? TRUE : FALSE) << index;
    EXPECT_EQ(code, want >= 0 ? want : 1234) << index;
  }
}

struct ModeCase {
  BOOL aBand;
  BOOL n11;
  int in;
  int out;
};

// Code 5 depends on both flags: it becomes 3 with only the A band, 9 with only the 11n family and
// 0 with neither.
TEST(DialogHelpers, NormalizeWirelessModeFoldsOntoTheAdapter) {
  const ModeCase cases[] = {
      {FALSE, FALSE, 8, 0}, {FALSE, FALSE, 7, 4}, {FALSE, FALSE, 10, 0}, {FALSE, TRUE, 10, 0},
      {TRUE, TRUE, 10, 2},  {TRUE, FALSE, 5, 3},  {FALSE, TRUE, 5, 9},   {FALSE, FALSE, 5, 0},
      {TRUE, FALSE, 8, 2},  {TRUE, FALSE, 6, 0},  {TRUE, TRUE, 9, 9},    {TRUE, TRUE, 3, 3},
      {FALSE, TRUE, 3, 0},  {FALSE, TRUE, 1, 1},
  };
  const BOOL savedA = g_bABandSupported;
  // Other tests in the process share these globals. The loop uses EXPECT, not ASSERT, so a
  // mismatch cannot return before they are restored.
  const BOOL savedN = g_b11nFamily;
  for (const ModeCase& c : cases) {
    g_bABandSupported = c.aBand;
    g_b11nFamily = c.n11;
    int code = c.in;
    NormalizeWirelessMode(&code);
    EXPECT_EQ(code, c.out) << "in " << c.in << " a " << c.aBand << " n " << c.n11;
  }
  g_bABandSupported = savedA;
  g_b11nFamily = savedN;
}

}  // namespace

namespace {

struct ModeNameCase {
  BOOL aBand;
  BOOL n11;
  const char* in;
  const char* out;
};

// With the A band but no 11n, "802.11 A/N mix" is read as 8, folded to 2 and written as "802.11 A
// only". A misspelt name is not refused but comes out as "802.11 B/G mix".
TEST(DialogHelpers, NormalizeWirelessModeNameGoesThroughTheCode) {
  const ModeNameCase cases[] = {
      {TRUE, TRUE, "802.11 A/B/G/N mix", "802.11 A/B/G/N mix"},
      {FALSE, TRUE, "802.11 A/B/G/N mix", "802.11 B/G/N mix"},
      {FALSE, FALSE, "802.11 A/N mix", "802.11 B/G mix"},  // 8 -> 9 -> 0
      {TRUE, FALSE, "802.11 A/N mix", "802.11 A only"},
      {FALSE, FALSE, "802.11 A/B/G mix", "802.11 B/G mix"},
      {TRUE, TRUE, "802.11 G only", "802.11 G only"},
      {TRUE, TRUE, "no such mode", "802.11 B/G mix"},
      {TRUE, TRUE, "802.11 b only", "802.11 B/G mix"},  // names match exactly
      {TRUE, TRUE, "", ""},                             // mode 6 keeps its empty name
      {TRUE, FALSE, "", "802.11 B/G mix"},
  };
  const BOOL savedA = g_bABandSupported;
  const BOOL savedN = g_b11nFamily;
  for (const ModeNameCase& c : cases) {
    g_bABandSupported = c.aBand;
    g_b11nFamily = c.n11;
    EXPECT_EQ(std::string(NormalizeWirelessModeName(c.in).GetString()), c.out)
        << "'" << c.in << "' a " << c.aBand << " n " << c.n11;
  }
  g_bABandSupported = savedA;
  g_b11nFamily = savedN;
  EXPECT_EQ(WirelessModeFromName("802.11 B/G/N mix"), 9);
  EXPECT_EQ(WirelessModeFromName(nullptr), 6);
  // Codes 0 and 7 share this text, so going from code to name and back cannot keep them apart.
  EXPECT_EQ(std::string(WirelessModeName(7).GetString()), "802.11 B/G mix");
  EXPECT_EQ(std::string(WirelessModeName(8).GetString()), "802.11 A/N mix");
}

}  // namespace

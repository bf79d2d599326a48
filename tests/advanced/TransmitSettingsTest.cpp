// The records APPLY sends and stores: the CCX control word, the HT transmit word and phy
// record, and the rate sets by wireless mode and TX-rate choice.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <vector>

#include "advanced/CPageAdvanceDlg.h"
#include "advanced/TransmitSettings.h"
#include "tests/support/CaseName.h"

namespace {

// One row of the control word table. As the rows show, the upper 16 bits hold the non-serving
// limit, the second byte holds the roaming threshold without its sign, and the low byte holds the
// flags. Limit 300 and threshold -70 give 0x012C and 0x46.
struct CcxCase {
  const char* name;
  CcxChoices choices;
  DWORD word;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of CcxCase.
// Without it a failing row would print as raw bytes.
void PrintTo(const CcxCase& c, std::ostream* os) { *os << c.name; }

// Eight plain ints told apart only by position: two swapped arguments still compile and quietly
// test something else.
CcxChoices Ccx(int ccx, int cckm, int rm, int ns, int qos, int fr, int threshold, int limit) {
  CcxChoices c;
  c.ccx = ccx;
  c.cckm = cckm;
  c.radioMeasurements = rm;
  c.nonServing = ns;
  c.qos = qos;
  c.fastRoaming = fr;
  c.roamingThreshold = threshold;
  c.nonServingLimit = limit;
  return c;
}

class CcxWord : public ::testing::TestWithParam<CcxCase> {};

TEST_P(CcxWord, PacksTheChoices) {
  // BuildCcxWord takes a pointer and can change the choices, so it gets a local copy of the const
  // parameter.
  CcxChoices c = GetParam().choices;
  EXPECT_EQ(BuildCcxWord(&c), GetParam().word) << std::hex << BuildCcxWord(&c);
}

// The last row, worked through: limit 2000 is 0x07D0, threshold -90 is stored as 0x5A, and the
// flags are 0x20 for fast roaming plus 0x03 for ccx and cckm, giving 0x07D05A23.
INSTANTIATE_TEST_SUITE_P(
    Examples, CcxWord,
    ::testing::Values(CcxCase{"AllOff", Ccx(0, 0, 0, 0, 0, 0, -70, 250), 0x00FA4600},
                      CcxCase{"FastRoamingAtMinus75", Ccx(0, 0, 0, 0, 0, 1, -75, 250), 0x00FA4B20},
                      // With CCX off its flags and the limit stay at the base value.
                      CcxCase{"CcxOffKeepsTheBase", Ccx(0, 1, 1, 1, 1, 0, -70, 900), 0x00FA4600},
                      CcxCase{"CcxOnEverything", Ccx(1, 1, 1, 1, 1, 0, -70, 300), 0x012C461F},
                      // Non-serving measurements need radio measurements.
                      CcxCase{"NonServingWithoutRadioMeasurements", Ccx(1, 0, 0, 1, 0, 0, -70, 250), 0x00FA4601},
                      CcxCase{"CcxAndRoamingAtMinus90", Ccx(1, 1, 0, 0, 0, 1, -90, 2000), 0x07D05A23}),
    testsupport::PrintedCaseName());

// The correction is written back through the pointer, so the caller's choices agree with the word
// that was built.
TEST(CcxWord, ClearsNonServingWhenRadioMeasurementsAreOff) {
  CcxChoices c = Ccx(1, 0, 0, 1, 0, 0, -70, 250);
  BuildCcxWord(&c);
  EXPECT_EQ(c.nonServing, 0);
}

TEST(CcxWord, LoadsOutOfRangeThresholdsAndLimitsAsTheirDefaults) {
  const CcxChoices low = ParseCcxWord(0x00FA3221);  // threshold byte 50, limit 250
  EXPECT_EQ(low.roamingThreshold, -70);
  EXPECT_EQ(low.fastRoaming, 1);
  EXPECT_EQ(low.ccx, 1);
  const CcxChoices high = ParseCcxWord(0x07D14B00);  // limit 2001
  EXPECT_EQ(high.nonServingLimit, 250);
  EXPECT_EQ(high.roamingThreshold, -75);
  const CcxChoices word = ParseCcxWord(0x012C461F);
  EXPECT_EQ(word.nonServingLimit, 300);
  // The low byte 0x1F has five bits set, one for each of these flags, so a sum of 5 means that all
  // were loaded as on.
  EXPECT_EQ(word.qos + word.nonServing + word.radioMeasurements + word.cckm + word.ccx, 5);
}

// The default word also shows the default MCS: 0xBA19 shifted right by 4 and masked with 0x7F is
// 33, the value that stands for Auto. The low four bits are the mode, here 9.
TEST(TransmitSetting, DefaultsAreTheControllersWordAndRoundTrip) {
  // The controller starts from 0xBA10 plus the mode when nothing is stored.
  EXPECT_EQ(PackTransmitSetting(9, HtChoices{}), 0xBA19u);
  HtChoices ht;
  ht.bandwidth = 0;
  ht.guardInterval = 0;
  ht.stbc = 1;
  ht.htMode = 1;
  ht.extChannel = 2;
  ht.mcs = 7;
  const DWORD word = PackTransmitSetting(5, ht);
  EXPECT_EQ((word >> 4) & 0x7F, 7u) << "bits 4-10 carry the MCS";
  EXPECT_EQ((word >> 14) & 3, 2u) << "the transmit mode is always 2";
  EXPECT_EQ(word & 0xF, 5u);
  // The whole setting fits in 19 bits; a choice shifted too far would show up here.
  EXPECT_EQ(word >> 19, 0u);
  const HtChoices back = UnpackTransmitSetting(word);
  EXPECT_EQ(back.bandwidth, 0);
  EXPECT_EQ(back.guardInterval, 0);
  EXPECT_EQ(back.stbc, 1);
  EXPECT_EQ(back.htMode, 1);
  EXPECT_EQ(back.extChannel, 2);
  EXPECT_EQ(back.mcs, 7);
}

TEST(HtPhyModeRecord, TakesTheChoicesAndKeepsTheDriversOtherBytes) {
  HtPhyModeRecord record;
  // The 0xEE filler shows up any byte the fill forgets to write. Bytes 6 and 11 have their own
  // values because they must come back unchanged.
  const BYTE reported[sizeof record] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0x5A, 0xEE, 0xEE, 0xEE, 0xEE, 0xA5};
  std::memcpy(&record, reported, sizeof record);
  HtChoices ht;
  ht.mcs = 15;
  ht.htMode = 1;
  ht.bandwidth = 0;
  ht.stbc = 0;
  ht.guardInterval = 1;
  FillHtPhyModeRecord(&record, 9, ht);
  // The mode takes the first four bytes, low byte first, and the MCS of 15 lands in byte 7.
  const BYTE expected[sizeof record] = {9, 0, 0, 0, 2, 1, 0x5A, 15, 0, 0, 1, 0xA5};
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
  for (std::size_t i = 0; i < sizeof record; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
}

// Input and expected result of one rate lookup. Rates count in units of 500 kb/s, so 108 is 54
// Mb/s and 11 is 5.5 Mb/s; unused places are zero.
struct RateCase {
  int mode;
  int index;
  int mcs;
  std::array<BYTE, 8> desired;
};
// Modes repeat in the table, so all three inputs are printed to tell the rows apart.
void PrintTo(const RateCase& c, std::ostream* os) { *os << "mode " << c.mode << " index " << c.index << " mcs " << c.mcs; }

class DesiredRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(DesiredRates, FollowTheModeAndTheTxRateIndex) {
  const RateCase& c = GetParam();
  EXPECT_EQ(DesiredRatesForTxRate(c.mode, c.index, c.mcs), c.desired);
}

// Index 0 or one past the end of the mode's list gives the full Auto set, any other index a single
// rate. Modes 0 and 3 count the four B rates first, so index 5 is 12 (6 Mb/s) and 13 is already
// Auto. In modes 5, 6, 8 and 9 the MCS decides: 33 gives the mixed set whatever the index, while 7
// and 32 give 108 alone.
INSTANTIATE_TEST_SUITE_P(
    Table, DesiredRates,
    ::testing::Values(RateCase{1, 0, 33, {22, 11, 4, 2, 0, 0, 0, 0}}, RateCase{1, 3, 33, {11, 0, 0, 0, 0, 0, 0, 0}},
                      RateCase{1, 7, 33, {22, 11, 4, 2, 0, 0, 0, 0}},  // beyond the B list: Auto
                      RateCase{2, 0, 33, {108, 96, 72, 48, 36, 24, 18, 12}},
                      RateCase{4, 1, 33, {12, 0, 0, 0, 0, 0, 0, 0}}, RateCase{4, 8, 33, {108, 0, 0, 0, 0, 0, 0, 0}},
                      RateCase{4, 9, 33, {108, 96, 72, 48, 36, 24, 18, 12}},
                      RateCase{0, 0, 33, {108, 96, 72, 48, 22, 11, 4, 2}}, RateCase{3, 5, 33, {12, 0, 0, 0, 0, 0, 0, 0}},
                      RateCase{0, 12, 33, {108, 0, 0, 0, 0, 0, 0, 0}}, RateCase{3, 13, 33, {108, 96, 72, 48, 22, 11, 4, 2}},
                      RateCase{9, 4, 33, {108, 96, 72, 48, 22, 11, 4, 2}}, RateCase{5, 0, 7, {108, 0, 0, 0, 0, 0, 0, 0}},
                      RateCase{8, 0, 32, {108, 0, 0, 0, 0, 0, 0, 0}}, RateCase{6, 2, 33, {108, 96, 72, 48, 22, 11, 4, 2}}),
    testsupport::PrintedCaseName());

struct SupportedCase {
  int mode;
  std::vector<BYTE> rates;
  std::vector<BYTE> extended;
};
void PrintTo(const SupportedCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class SupportedRates : public ::testing::TestWithParam<SupportedCase> {};

TEST_P(SupportedRates, FollowTheMode) {
  const SupportedCase& c = GetParam();
  const SupportedRateSets sets = SupportedRateSetsForMode(c.mode);
  // Two blocks of 13 bytes, each a count followed by room for 12 rates: the supported set starts
  // at 0, the extended set at 13. Unused places must be zero, since all 26 bytes are compared.
  std::array<BYTE, 26> expected{};
  expected[0] = static_cast<BYTE>(c.rates.size());
  std::copy(c.rates.begin(), c.rates.end(), expected.begin() + 1);
  expected[13] = static_cast<BYTE>(c.extended.size());
  std::copy(c.extended.begin(), c.extended.end(), expected.begin() + 14);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(sets.bytes[i], expected[static_cast<std::size_t>(i)]) << "byte " << i;
}

// Bit 0x80 marks a basic rate, so 0x82 is rate 2 with the mark. Modes 0 and 3 have twelve rates,
// and the four beyond the first eight go to the extended set.
INSTANTIATE_TEST_SUITE_P(
    Table, SupportedRates,
    ::testing::Values(SupportedCase{1, {0x82, 0x84, 0x8B, 0x96}, {}},
                      SupportedCase{2, {0x8C, 0x12, 0x98, 0x24, 0xB0, 0x48, 0x60, 0x6C}, {}},
                      SupportedCase{4, {0x8C, 0x12, 0x98, 0x24, 0xB0, 0x48, 0x60, 0x6C}, {}},
                      SupportedCase{0, {0x82, 0x84, 0x8B, 0x96, 0x12, 0x24, 0x48, 0x6C}, {0x8C, 0x98, 0xB0, 0x60}},
                      SupportedCase{3, {0x82, 0x84, 0x8B, 0x96, 0x12, 0x24, 0x48, 0x6C}, {0x8C, 0x98, 0xB0, 0x60}}),
    testsupport::PrintedCaseName());

// 33 must survive both directions as the word "Auto", while other values are plain decimal text.
TEST(McsTexts, AutoStandsForThirtyThree) {
  EXPECT_EQ(std::string(McsText(33)), "Auto");
  EXPECT_EQ(std::string(McsText(7)), "7");
  EXPECT_EQ(McsFromText("Auto"), 33);
  EXPECT_EQ(McsFromText("15"), 15);
  EXPECT_EQ(McsFromText("32"), 32);
}

}  // namespace

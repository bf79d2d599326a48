// The channels allowed by the country-region word, chip family, network type and wireless
// mode; the same lists the region check at preparation holds the stored channel to; and the ad
// hoc wireless mode the driver reports.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "controller/AdapterPreparation.h"
#include "controller/CoreGlobals.h"
#include "driver/DriverTransport.h"
#include "profiles/AllowedChannels.h"
#include "sim/driver/Drivers.h"
#include "tests/devices/NetMachine.h"

namespace {

using Channels = std::vector<int>;

// Checks which channels a region word, chip family, network type and wireless mode lead to, and
// which ad hoc mode is read from the adapter. Single combinations are pinned by the list cases,
// the longest list by a buffer test, and a sweep compares AllowedChannels with a second set of
// tables kept here. The low byte of the region word picks the 2.4 GHz list and the high byte the 5
// GHz list, which follows it in the result. Whole vectors are compared, so order counts as much as
// content.
Channels Range(int first, int last, int step = 1) {
  Channels out;
  for (int c = first; c <= last; c += step) out.push_back(c);
  return out;
}

Channels Cat(std::initializer_list<Channels> parts) {
  Channels out;
  for (const Channels& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Thirteen channels: eight from 36 to 64 and five from 149 to 165. RegionCheck5 falls back to this
// list for region 0 and for regions above 10.
const Channels kFive0 = Cat({Range(36, 64, 4), Range(149, 165, 4)});

// Network type 1 takes infraMode, while types 0 and 2 take adhocMode. Several cases give the
// ignored mode a value that would change the list if it were read by mistake.
struct ListCase {
  const char* name;
  int region;
  int family;
  int networkType;
  int infraMode;
  int adhocMode;
  Channels expected;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ListCase;
// without it a failure would print the raw bytes of the case.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class AllowedChannelLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(AllowedChannelLists, ChannelsInOrder) {
  const ListCase& c = GetParam();
  EXPECT_EQ(AllowedChannels(c.region, c.family, c.networkType, c.infraMode, c.adhocMode), c.expected);
}

// The two modes are numbered differently: 5 GHz alone is infrastructure mode 2 but ad hoc mode 3.
// Word 0x8185 counts as regions 5 and 1, because the top bit of each byte is left out. Word 0x0D63
// gives regions 99 and 13, both outside the tables, so the result is 1 to 11 followed by kFive0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllowedChannelLists,
    ::testing::Values(
        ListCase{"Region5Family8MixedMode", 0x0005, 8, 1, 5, 0, Cat({Range(1, 14), kFive0})},
        ListCase{"Region5LegacyFamilyIsChannel14", 0x0005, 0, 1, 5, 0, Cat({{14}, kFive0})},
        ListCase{"Family2HasNo24GhzChannels", 0x0005, 2, 1, 5, 0, kFive0},
        ListCase{"UnknownFamilyHasNo24GhzChannels", 0x0001, -1, 1, 0, 0, {}},
        ListCase{"Mode0Has24GhzOnly", 0x0005, 8, 1, 0, 3, Range(1, 14)},
        ListCase{"Mode2Has5GhzOnly", 0x0405, 8, 1, 2, 0, Range(149, 165, 4)},
        ListCase{"AdhocMode3Has5GhzOnly", 0x0201, 8, 0, 0, 3, Range(36, 64, 4)},
        ListCase{"AdhocMode4HasBothBands", 0x0601, 8, 0, 2, 4, Cat({Range(1, 13), Range(36, 48, 4)})},
        ListCase{"AdhocIgnoresTheInfrastructureMode", 0x0001, 8, 2, 2, 0, Range(1, 13)},
        ListCase{"FixedBitsAreNotPartOfTheRegion", 0x8185, 8, 1, 3, 0,
                 Cat({Range(1, 14), Range(36, 64, 4), Range(100, 140, 4)})},
        ListCase{"UnknownRegionsFallBack", 0x0D63, 8, 1, 8, 0, Cat({Range(1, 11), kFive0})},
        ListCase{"Region9Family4", 0x0900, 4, 1, 3, 0, Cat({Range(1, 11), {34, 38, 42, 46}})},
        ListCase{"Region9Family7", 0x0900, 7, 1, 2, 0,
                 Cat({Range(36, 64, 4), Range(100, 116, 4), {132, 136, 140}, Range(149, 165, 4)})},
        ListCase{"Region9LegacyFamilyHasNo5GhzChannels", 0x0900, 1, 1, 2, 0, {}},
        ListCase{"Region10Family5", 0x0A00, 5, 1, 2, 0, Cat({Range(34, 48, 2), Range(52, 64, 4)})},
        ListCase{"Region10Family6HasNo5GhzChannels", 0x0A03, 6, 1, 3, 0, Range(10, 13)},
        ListCase{"TheLongestList", 0x0706, 0, 1, 3, 0,
                 Cat({Range(1, 14), Range(36, 64, 4), Range(100, 140, 4), Range(149, 165, 4)})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildChannelList, TheLongestListFitsItsBytes) {
  // BuildChannelList takes the region and family from these globals. They are put back before the
  // first ASSERT, which would leave the test early and pass the changed values on to later tests.
  const int savedRegion = g_nCountryRegion, savedFamily = g_nChipFamily;
  g_nCountryRegion = 0x0706;
  g_nChipFamily = 0;
  BYTE out[64];
  // The 0xEE filler shows where writing stopped: 14 + 8 + 11 + 5 channels fill bytes 0 to 37, so
  // byte 38 must still hold it.
  std::memset(out, 0xEE, sizeof out);
  int count = -1;
  BuildChannelList(1, 3, 3, out, &count);
  g_nCountryRegion = savedRegion;
  g_nChipFamily = savedFamily;
  ASSERT_EQ(count, kMaxAllowedChannels);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[13], 14);
  EXPECT_EQ(out[14], 36);
  EXPECT_EQ(out[37], 165);
  EXPECT_EQ(out[38], 0xEE);
}

// The region check at preparation keeps the stored channel inside these lists: for an
// infrastructure network every region, family and mode gives the lists below, written out from
// the region check's own tables.
Channels RegionCheck24(int region, int family) {
  // Regions 0 and 1 both give 1 to 11 here, which puts the later entries one place behind those of
  // the current table. Region 5 is therefore channel 14 alone for family 0, but 1 to 14 for family
  // 8.
  static const std::vector<Channels> legacy = {Range(1, 11), Range(1, 11), Range(1, 13), {10, 11}, Range(10, 13),
                                               {14},         Range(1, 14), Range(3, 9),  Range(5, 13)};
  static const std::vector<Channels> current = {Range(1, 11), Range(1, 13), {10, 11}, Range(10, 13), {14},
                                                Range(1, 14), Range(3, 9),  Range(5, 13)};
  // The size is tested before the lookup, and the tables differ in length: region 8 is still 5 to
  // 13 for a legacy family, but already the fallback 1 to 11 for families 4 to 8.
  if (family == 0 || family == 1) return region < static_cast<int>(legacy.size()) ? legacy[region] : Range(1, 11);
  if (family >= 4 && family <= 8) return region < static_cast<int>(current.size()) ? current[region] : Range(1, 11);
  return {};
}

Channels RegionCheck5(int region, int family) {
  switch (region) {
    case 1: return Cat({Range(36, 64, 4), Range(100, 140, 4)});
    case 2: return Range(36, 64, 4);
    case 3: return Cat({Range(52, 64, 4), Range(149, 161, 4)});
    case 4: return Range(149, 165, 4);
    case 5: return Range(149, 161, 4);
    case 6: return Range(36, 48, 4);
    case 7: return Cat({Range(36, 64, 4), Range(100, 140, 4), Range(149, 165, 4)});
    case 8: return Range(52, 64, 4);
    // Regions 9 and 10 are the two whose 5 GHz list depends on the family; a family not named in
    // them gets no 5 GHz channels, not the default list.
    case 9:
      if (family == 4 || family == 5) return {34, 38, 42, 46};
      if (family >= 6 && family <= 8) {
        return Cat({Range(36, 64, 4), Range(100, 116, 4), {132, 136, 140}, Range(149, 165, 4)});
      }
      return {};
    case 10:
      if (family == 4 || family == 5) return {34, 36, 38, 40, 42, 44, 46, 48, 52, 56, 60, 64};
      return {};
    default: return kFive0;
  }
}

TEST(AllowedChannels, AgreeWithTheRegionCheckForEveryRegionFamilyAndMode) {
  for (int family = -1; family <= 9; ++family) {
    for (int r24 = 0; r24 <= 12; ++r24) {
      for (int r5 = 0; r5 <= 12; ++r5) {
        for (int mode = 0; mode <= 9; ++mode) {
          Channels expected;
          // Mode 2 is the one mode without 2.4 GHz channels. Modes 3, 5 and 8 append the 5 GHz
          // list after them, and the remaining modes stop at 2.4 GHz.
          if (mode != 2) expected = RegionCheck24(r24, family);
          if (mode == 2 || mode == 3 || mode == 5 || mode == 8) {
            Channels five = RegionCheck5(r5, family);
            expected.insert(expected.end(), five.begin(), five.end());
          }
          // The same mode is passed twice, so this sweep can't tell which argument was read; the
          // list cases above cover that.
          ASSERT_EQ(AllowedChannels(r24 | (r5 << 8), family, kNetworkTypeInfrastructure, mode, mode), expected)
              << "family " << family << " regions " << r24 << "/" << r5 << " mode " << mode;
        }
      }
    }
  }
}

// ---- The ad hoc wireless mode ---------------------------------------------------------------------

class AdhocWirelessMode : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(g_szDevicePath, sizeof g_szDevicePath, "%s", testnet::kAdapterPath);
  }
  // The machine member outlives this call, so the path is cleared while the simulated adapter
  // still exists.
  void TearDown() override { g_szDevicePath[0] = '\0'; }
  testnet::NetMachine machine;
};

TEST_F(AdhocWirelessMode, IsTheFifthWordOfTheTransmitBlock) {
  sim::Drivers::get().adapter()->update([](sim::AdapterState& s) { s.txConfig[4] = 4; });
  int mode = -1;
  QueryAdhocWirelessMode(&mode);
  EXPECT_EQ(mode, 4);
}

TEST_F(AdhocWirelessMode, AFailedQueryGivesModeZero) {
  // The adapter would report 4, so a result of 0 can come only from the failed request, and the
  // starting -1 shows that the failure still writes the output.
  sim::Drivers::get().adapter()->update([](sim::AdapterState& s) { s.txConfig[4] = 4; });
  sim::Drivers::get().adapter()->faults().failNext(0xFF710111, 1, ERROR_GEN_FAILURE);
  int mode = -1;
  QueryAdhocWirelessMode(&mode);
  EXPECT_EQ(mode, 0);
}

}  // namespace

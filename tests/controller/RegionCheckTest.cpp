// The stored channel against the adapter's country region, on the machine's driver and
// driver key: which channels each region, chip family and wireless mode allow, the fixed-region
// bits, and what is rewritten.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "controller/AdapterPreparation.h"
#include "controller/CHideDlg.h"
#include "controller/ChipFamilyTable.h"
#include "controller/CoreGlobals.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "sim/driver/Drivers.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::TextValue;
using testsupport::RunInFreshProcess;

namespace {

// Calls the preparation functions directly, without starting the program. PreparedGlobals fills in
// the globals they depend on, each test then plants regions and registry texts, makes the call,
// and reads the registry and globals back. That setup has to come first, since the globals tell
// the functions which driver key and chip family to work with.
constexpr const char* kAdapterPath = "\\\\.\\{6F3A9C12-4B7E-4D21-9A35-2C8E1F0B7D64}";
constexpr const char* kDriverKey = testsupport::kAdapterDriverKey;
constexpr const char* kDefaultSubkey =
    "System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\0007"
    "\\Default";

// Creates the key when it is missing, which the Default subkey may need. A null text deletes the
// value, giving a case with no stored channel.
void WriteText(const char* path, const char* name, const char* text) {
  HKEY key = NULL;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key,
                            NULL),
            ERROR_SUCCESS);
  if (text == nullptr) {
    RegDeleteValueA(key, name);
  } else {
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(strlen(text) + 1));
  }
  RegCloseKey(key);
}

// The default machine seen as discovery leaves it, for one chip family.
class PreparedGlobals {
 public:
  // The harness member is built before this body runs, so the simulated machine exists when the
  // adapter is asked for. The 11n flag is derived from the family to keep the two consistent; a
  // test that changes one afterwards must mind the other.
  explicit PreparedGlobals(int family) : harness_(testsupport::DefaultScenario()) {
    sim::Drivers::get().adapter();  // builds the device list and writes the driver key
    strcpy(g_szDevicePath, kAdapterPath);
    g_strDriverKeyPath = kDriverKey;
    g_nChipFamily = family;
    g_nOsVersionCode = 11;
    g_b11nFamily = Is11nFamily(family);
    g_bABandSupported = TRUE;
  }
  // Changes the simulated driver's answer, not the program's globals, so call it before the check
  // that should see it. Regions are narrowed to one byte and must lie within 0 to 255.
  void SetRegions(int band24, bool fixed24, int band5, bool fixed5) {
    sim::Drivers::get().adapter()->update([&](sim::AdapterState& s) {
      s.region24 = static_cast<std::uint8_t>(band24);
      s.region24Fixed = fixed24;
      s.region5 = static_cast<std::uint8_t>(band5);
      s.region5Fixed = fixed5;
    });
  }

 private:
  // Owned here so that the simulated machine lasts as long as the globals that describe it are in
  // use.
  ProgramHarness harness_;
};

// One row of input and outcome. The channel and mode are registry texts, not numbers, which lets a
// row store something like J8.
struct RegionCase {
  const char* name;
  int family;
  int band24, band5;
  bool fixed24, fixed5;
  const char* wirelessMode;
  const char* stored;  // "Channel" before the check; nullptr: none
  const char* expected;
};
void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }

class RegionCheck : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionCheck, KeepsAnAllowedChannelAndOtherwiseWritesTheFirstAllowedOne) {
  RegionCase c = GetParam();
  RunInFreshProcess([c] {
    PreparedGlobals machine(c.family);
    machine.SetRegions(c.band24, c.fixed24, c.band5, c.fixed5);
    WriteText(kDriverKey, "WirelessMode", c.wirelessMode);
    WriteText(kDriverKey, "Channel", c.stored);
    // 77 is neither stored nor expected by any case, so finding it afterwards proves that the
    // default subkey was left alone.
    WriteText(kDefaultSubkey, "Channel", "77");

    // Success means the check could be carried out, not that a channel was found: rows whose
    // allowed list is empty also return TRUE and store 0.
    EXPECT_TRUE(CheckChannelForRegion());
    EXPECT_EQ(TextValue(kDriverKey, "Channel"), std::string(c.expected));
    // The null test comes first because a std::string must not be built from a null pointer.
    // Stored 14 with 1 expected is a rewrite, so the subkey gets 1; stored 6 with 6 expected is
    // not, so it keeps 77.
    const bool rewritten = c.stored == nullptr || std::string(c.stored) != c.expected;
    EXPECT_EQ(TextValue(kDefaultSubkey, "Channel"), std::string(rewritten ? c.expected : "77"))
        << "the default subkey follows only a rewrite";
    // The fixed bits say who may edit a band's region; the stored word is the regions alone.
    EXPECT_EQ(g_bRegionEditable, c.fixed24 ? FALSE : TRUE);
    EXPECT_EQ(g_bABandRegionEditable, c.fixed5 ? FALSE : TRUE);
    // The 2.4 GHz region sits in the low byte and the 5 GHz region in the next: regions 4 and 5
    // give 4 + 5 * 256 = 1284, with no trace of the fixed bits.
    EXPECT_EQ(g_nCountryRegion, c.band24 | (c.band5 << 8));
  });
}

// The allowed list depends on region, family and mode together: region 2 gives 1 to 13 on family 0
// but 10 and 11 on family 8. In mode 5 the 2.4 GHz channels come first, so BothFixed falls from
// 165 back to 14, not to a 5 GHz channel. An empty list yields 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionCheck,
    ::testing::Values(
        RegionCase{"Channel14OutsideRegion1", 8, 1, 7, false, false, "9", "14", "1"},
        RegionCase{"AllowedChannelStays", 8, 1, 7, false, false, "9", "6", "6"},
        RegionCase{"FiveGhzOnlyModeLeavesOut24Ghz", 8, 1, 4, false, false, "2", "36", "149"},
        RegionCase{"FiveGhzOnlyModeKeepsAnAllowed5GhzChannel", 8, 1, 4, false, false, "2",
                   "165", "165"},
        RegionCase{"FamilyWithout24GhzListGivesZero", 2, 1, 7, false, false, "0", "6", "0"},
        RegionCase{"LegacyFamilyRegion2Is1To13", 0, 2, 7, false, false, "0", "13", "13"},
        RegionCase{"CurrentFamilyRegion2Is10And11", 8, 2, 7, false, false, "0", "13", "10"},
        RegionCase{"LegacyFamilyRegion5IsChannel14", 0, 5, 7, false, false, "0", "6", "14"},
        RegionCase{"UnknownRegionGives1To11", 8, 42, 7, false, false, "0", "12", "1"},
        RegionCase{"DualBandModeAppends5Ghz", 8, 1, 7, false, false, "5", "100", "100"},
        RegionCase{"TwoPointFourModeHasNo5Ghz", 8, 1, 7, false, false, "0", "36", "1"},
        RegionCase{"Region9OnFamily6SkipsTheMiddle", 6, 1, 9, false, false, "2", "124", "36"},
        RegionCase{"Region10OnFamily4HasTheOddChannels", 4, 1, 10, false, false, "2", "38",
                   "38"},
        RegionCase{"Region10ElsewhereIsEmpty", 8, 1, 10, false, false, "2", "36", "0"},
        RegionCase{"Fixed24GhzRegionStillCounts", 8, 5, 7, true, false, "9", "14", "14"},
        RegionCase{"Fixed5GhzRegionStillCounts", 8, 1, 4, false, true, "2", "149", "149"},
        RegionCase{"BothFixed", 8, 4, 5, true, true, "5", "165", "14"},
        RegionCase{"MissingChannelIsWritten", 8, 1, 7, false, false, "9", nullptr, "1"},
        RegionCase{"JapanChannelTextIsNotA24GhzChannel", 8, 1, 7, false, false, "9", "J8",
                   "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegionCheck, AFailedRegionQueryCountsAsRegionZeroWithBothBandsEditable) {
  RunInFreshProcess([] {
    PreparedGlobals machine(8);
    // These regions must not show in the results. Region 2 on family 8 would turn channel 12 into
    // 10, so the 1 expected below can only come from region zero.
    machine.SetRegions(2, true, 4, true);
    sim::Drivers::get().adapter()->faults().failNext(OID_VENDOR_COUNTRY_REGION, 1,
                                                     ERROR_GEN_FAILURE);
    WriteText(kDriverKey, "WirelessMode", "9");
    WriteText(kDriverKey, "Channel", "12");
    EXPECT_TRUE(CheckChannelForRegion());
    EXPECT_EQ(g_nCountryRegion, 0);
    EXPECT_TRUE(g_bRegionEditable);
    EXPECT_TRUE(g_bABandRegionEditable);
    EXPECT_EQ(TextValue(kDriverKey, "Channel"), std::string("1"));
  });
}

TEST(RegionCheck, WithoutTheDriverKeyNothingIsWrittenAndTheCheckFails) {
  RunInFreshProcess([] {
    PreparedGlobals machine(8);
    // No device has this subkey, so the path is well formed but leads nowhere.
    constexpr const char* kMissingKey =
        "System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\0099";
    g_strDriverKeyPath = kMissingKey;
    EXPECT_FALSE(CheckChannelForRegion());
    EXPECT_FALSE(TextValue(kMissingKey, "Channel").has_value());
  });
}

TEST(RegionCheck, TheWirelessModeIsReadFromTheDriverKey) {
  RunInFreshProcess([] {
    PreparedGlobals machine(8);
    // Starts from a value other than the stored one, so the 5 below must have been read from the
    // registry.
    g_nWirelessMode = 0;
    WriteText(kDriverKey, "WirelessMode", "5");
    CheckChannelForRegion();
    EXPECT_EQ(g_nWirelessMode, 5);
    // A mode the adapter cannot run is normalised: without the 5 GHz band, 5 becomes 9.
    g_bABandSupported = FALSE;
    // The driver key still says 5; only the adapter's ability changed, so the 9 comes from
    // normalising the mode on this second read.
    CheckChannelForRegion();
    EXPECT_EQ(g_nWirelessMode, 9);
  });
}

struct CcxCase {
  const char* name;
  std::string raw;  // the value's bytes; empty: no value
  BOOL found;
  DWORD word;
};

// The bytes are taken in little-endian order: 11 22 33 44 become 0x44332211. Bytes after the
// fourth are ignored, and absent ones count as zero.
TEST(Ccx2Control, IsTheFirstFourBytesOfTheDriverKeyValue) {
  const CcxCase cases[] = {
      {"FourBytes", std::string("\x11\x22\x33\x44", 4), TRUE, 0x44332211},
      {"LongerValueKeepsItsStart", std::string("\x01\x02\x03\x04\x05\x06", 6), TRUE,
       0x04030201},
      {"ShortValueIsZeroFilled", std::string("\x7F", 1), TRUE, 0x7F},
      {"Missing", "", FALSE, 0},
  };
  RunInFreshProcess([&cases] {
    PreparedGlobals machine(8);
    for (const CcxCase& c : cases) {
      HKEY key = NULL;
      ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDriverKey, 0, KEY_ALL_ACCESS, &key),
                ERROR_SUCCESS);
      // All cases share one process and one key, so the previous case's value has to go first,
      // above all for the case that expects none.
      RegDeleteValueA(key, "CCX2Control");
      if (!c.raw.empty()) {
        RegSetValueExA(key, "CCX2Control", 0, REG_BINARY,
                       reinterpret_cast<const BYTE*>(c.raw.data()),
                       static_cast<DWORD>(c.raw.size()));
      }
      RegCloseKey(key);
      // A filler that shows what the function wrote: a one-byte value must give 0x7F, not
      // 0xDEADBE7F, and a missing value must still set the word to 0.
      DWORD word = 0xDEADBEEF;
      EXPECT_EQ(ReadCcx2Control(&word), c.found) << c.name;
      EXPECT_EQ(word, c.word) << c.name;
    }
  });
}

// Family 0 is not an 11n family, so the first call must leave the stored 1 alone. Raising the flag
// by hand and calling again on the same controller shows that this flag alone decides; with no INI
// written by the test, the value then becomes 0.
TEST(TGnWifiTestSwitch, OnlyAnElevenNFamilyWritesIt) {
  RunInFreshProcess([] {
    PreparedGlobals machine(0);
    ASSERT_FALSE(g_b11nFamily);
    WriteText(kDriverKey, "TGnWifiTest", "1");
    CHideDlg controller;
    controller.SyncTGnWifiTest();
    EXPECT_EQ(TextValue(kDriverKey, "TGnWifiTest"), std::string("1"));
    g_b11nFamily = TRUE;
    controller.SyncTGnWifiTest();
    EXPECT_EQ(TextValue(kDriverKey, "TGnWifiTest"), std::string("0"));
  });
}

}  // namespace

// The radio half of the configuration queued at the adapter's start: the desired rates by
// wireless mode and "TransRate", the transmit setting, the transmit block, the region and the
// "AdhocOfdm" value written back to the driver key.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "advanced/TransmitSettings.h"
#include "controller/CoreGlobals.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"
#include "tests/support/CaseName.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace applyconfig_test {
namespace {

using Rates = std::array<BYTE, 8>;

// The default machine with driver-key values replaced (a null value removes one) and the byte
// of the driver's HT phy record that the transmit setting takes its bits 17-18 from.
nlohmann::json Machine(const nlohmann::json& driverKey, int htExtra = 0) {
  // The scenario starts as a full default and is edited in place, so a case lists just the values
  // it cares about. The key is held by reference: the edits below land in the scenario that is
  // returned, not in a copy.
  nlohmann::json scenario = testsupport::DefaultScenario();
  nlohmann::json& key = testsupport::AdapterDevice(scenario)["driverKey"];
  for (const auto& [name, value] : driverKey.items()) {
    if (value.is_null()) {
      key.erase(name);
    } else {
      key[name] = value;
    }
  }
  scenario["adapter"]["htPhyMode"]["reserved6"] = htExtra;
  return scenario;
}

// Reads the DWORD at a word index, not a byte offset: word 4 covers bytes 16 to 19. The copy
// through memcpy avoids reading a DWORD through a byte pointer, which may be unaligned.
DWORD TxWord(const BYTE* block, int word) {
  DWORD v = 0;
  std::memcpy(&v, block + 4 * word, sizeof v);
  return v;
}

// Gives "?" when the key does not open, the value is absent or does not fit, or its type is not
// REG_SZ. No expected text is "?", so such a failure shows up as a mismatch in the comparison.
std::string DriverKeyText(const char* name) {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return "?";
  char text[32] = {};
  // One byte is held back, so the zero-filled buffer still ends in a zero when the stored string
  // comes without its terminator.
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  LONG rc = RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS && type == REG_SZ ? std::string(text) : "?";
}

// One start of the adapter: the driver-key edits and HT byte that go in, and the rates and
// transmit setting that must come out. Rates a case leaves out are zero, so {11} demands 11
// followed by seven zeros. An empty transmitSetting skips that check.
struct RateCase {
  const char* name;
  nlohmann::json driverKey;
  int htExtra;
  Rates rates;
  std::optional<DWORD> transmitSetting;
};
// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class StartRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(StartRates, FollowTheModeAndTheStoredChoice) {
  // The case is copied and then captured by value, so the body run in the fresh process does not
  // depend on the parameter object.
  const RateCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(Machine(c.driverKey, c.htExtra));
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    // The queued record is read while the program is still running, before Stop. The assertion
    // comes first because the optional is dereferenced right after it.
    std::optional<QueuedConfig> queued = ActiveConfig();
    ASSERT_TRUE(queued.has_value());
    EXPECT_EQ(queued->record.RadioSettingsPresent, 1u);
    Rates rates;
    std::memcpy(rates.data(), queued->record.Rates, rates.size());
    EXPECT_EQ(rates, c.rates);
    if (c.transmitSetting) {
      EXPECT_EQ(g_TransmitSetting, *c.transmitSetting) << std::hex << g_TransmitSetting;
    }
    h.Stop();
  });
}

// Rates are in the 802.11 unit of 500 kbit/s, highest first: 108 is 54 Mbit/s and 22 is 11 Mbit/s.
// The mixed list has eight places, so it holds four of the OFDM rates and the four CCK ones.
constexpr Rates kAll = {108, 96, 72, 48, 22, 11, 4, 2};
constexpr Rates kCck = {22, 11, 4, 2, 0, 0, 0, 0};
constexpr Rates kOfdm = {108, 96, 72, 48, 36, 24, 18, 12};

// TransRate counts from 1 upward through the mode's rates, slowest first. In mode 0, 3 gives 11
// and 12 gives 108, while 13 falls back to the list; in mode 1, 4 gives 22; in mode 4, 8 gives
// 108. For the HT byte, 2 sets bit 18 (0x40000 of 0x4BA19), and 7 is held to two bits, giving
// 0x60000 of 0x7BFF9.
INSTANTIATE_TEST_SUITE_P(
    Modes, StartRates,
    ::testing::Values(
        RateCase{"MixedModeFixedRate", {{"WirelessMode", "0"}, {"TransRate", "3"}}, 0, {11}, std::nullopt},
        RateCase{"MixedModeHighestFixedRate", {{"WirelessMode", "0"}, {"TransRate", "12"}}, 0, {108}, std::nullopt},
        RateCase{"MixedModeChoiceOutOfRangeIsAutomatic", {{"WirelessMode", "0"}, {"TransRate", "13"}}, 0, kAll,
                 std::nullopt},
        RateCase{"MixedModeWithoutChoice", {{"WirelessMode", "0"}, {"TransRate", nullptr}}, 0, kAll, std::nullopt},
        RateCase{"CckModeFixedRate", {{"WirelessMode", "1"}, {"TransRate", "4"}}, 0, {22}, std::nullopt},
        RateCase{"CckModeChoiceAboveFourIsAutomatic", {{"WirelessMode", "1"}, {"TransRate", "9"}}, 0, kCck,
                 std::nullopt},
        RateCase{"OfdmModeFixedRate", {{"WirelessMode", "4"}, {"TransRate", "8"}}, 0, {108}, std::nullopt},
        RateCase{"OfdmModeAutomatic", {{"WirelessMode", "4"}, {"TransRate", "0"}}, 0, kOfdm, std::nullopt},
        RateCase{"OfdmModeWithoutChoiceKeepsItsStartingList", {{"WirelessMode", "4"}, {"TransRate", nullptr}}, 0,
                 kCck, std::nullopt},
        // 802.11n: without a stored transmit setting its defaults (MCS 33) ask for every
        // legacy rate; the HT record's extra bits land in bits 17-18.
        RateCase{"HtModeDefaultTransmitSetting", {{"WirelessMode", "9"}, {"TransRate", "0"}}, 2, kAll,
                 DWORD{0x4BA19}},
        RateCase{"HtModeStoredMcs33", {{"WirelessMode", "9"}, {"TransRate", "0"}, {"TransmitSetting", 0x1210}}, 0,
                 kAll, DWORD{0x9219}},
        RateCase{"HtModeStoredOtherMcsKeepsTheTopRate",
                 {{"WirelessMode", "9"}, {"TransRate", "0"}, {"TransmitSetting", 0xFFFFF}}, 7, {108},
                 DWORD{0x7BFF9}}),
    [](const auto& info) { return std::string(info.param.name); });

// The wireless mode is the input that varies; the two words are what that mode must leave in the
// transmit block for protection and for the OFDM index.
struct BlockCase {
  const char* name;
  const char* mode;
  DWORD protectionWord;
  DWORD adhocOfdm;
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class StartTxBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(StartTxBlock, TakesTheDriverKeyWords) {
  const BlockCase c = GetParam();
  RunInFreshProcess([c] {
    // AdhocOfdm is 7 because neither mode expects that value (they expect 1 and 2), so the checks
    // can tell the driver's word from the one the mode puts in its place.
    ProgramHarness h(Machine({{"WirelessMode", c.mode}, {"TXBurst", "1"}, {"TurboRate", "1"},
                              {"BGProtection", "1"}, {"ShortSlot", "0"}, {"AdhocOfdm", "7"},
                              {"CountryRegion", "5"}, {"CountryRegionABand", "3"}, {"CCX2Control", 0x2}}));
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    std::optional<QueuedConfig> queued = ActiveConfig();
    ASSERT_TRUE(queued.has_value());
    const BYTE* block = queued->record.TxBlock;
    EXPECT_EQ(TxWord(block, 0), 1u);
    EXPECT_EQ(TxWord(block, 1), 1u);
    EXPECT_EQ(TxWord(block, 2), c.protectionWord);
    EXPECT_EQ(TxWord(block, 3), 0u);
    EXPECT_EQ(TxWord(block, 4), c.adhocOfdm) << "the mode's OFDM index replaces the driver's";
    EXPECT_EQ(TxWord(g_TxConfigBlock, 4), 7u) << "the kept copy has the driver's value";
    EXPECT_EQ(DriverKeyText("AdhocOfdm"), std::to_string(c.adhocOfdm));
    // The region for the A band sits one byte above the other: 5 + 256 * 3 = 773.
    EXPECT_EQ(queued->record.CountryRegion, 5u + 256u * 3u);
    EXPECT_EQ(queued->record.Ccx2Control, 2u);
    h.Stop();
  });
}

// Both cases store BGProtection as 1, so the 0 expected in mode 4 comes from the mode and not from
// the key.
INSTANTIATE_TEST_SUITE_P(Modes, StartTxBlock,
                         ::testing::Values(BlockCase{"MixedModeKeepsProtection", "0", 1, 1},
                                           BlockCase{"OfdmModeDropsProtection", "4", 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace applyconfig_test

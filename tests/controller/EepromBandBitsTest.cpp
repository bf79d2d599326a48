// The two 40 MHz gates read from adapter EEPROM word 0x36 when the adapter is prepared.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "sim/driver/Drivers.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// Checks how bits 9 and 8 of one EEPROM word become two flags, first through a whole program start
// and then by calling the two read methods directly. The sense is inverted: a clear bit turns its
// Off flag on. A word of all ones or a blank one changes neither flag, whereas a failed read
// counts as a word with both bits clear.
struct EepromCase {
  const char* name;
  std::optional<std::string> word;  // EEPROM word 0x36; none: the word is blank
  BOOL bit9Off, bit8Off;            // after preparation (both start 0)
};

class EepromBandBits : public ::testing::TestWithParam<EepromCase> {};

TEST_P(EepromBandBits, FollowBitsNineAndEightOfWord36) {
  const EepromCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    nlohmann::json& eeprom = scenario["adapter"]["eeprom"];
    if (c.word) eeprom["0x36"] = *c.word;
    else eeprom.erase("0x36");
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    EXPECT_EQ(g_bEepromBit9Off, c.bit9Off);
    EXPECT_EQ(g_bEepromBit8Off, c.bit8Off);
    h.Stop();
  });
}

// 0x73FF has 3 as its second digit, so bits 9 and 8 are both set and the flags are FALSE. 0xFCFF
// has C there, so both are clear and the flags are TRUE.
INSTANTIATE_TEST_SUITE_P(Cases, EepromBandBits,
                         ::testing::Values(EepromCase{"BothClear", "0x0000", TRUE, TRUE},
                                           EepromCase{"Bit8Set", "0x0100", TRUE, FALSE},
                                           EepromCase{"Bit9Set", "0x0200", FALSE, TRUE},
                                           EepromCase{"BothSetAmongOthers", "0x73FF", FALSE, FALSE},
                                           EepromCase{"OtherBitsOnly", "0xFCFF", TRUE, TRUE},
                                           EepromCase{"AllOnesLeavesThemAlone", "0xFFFF", FALSE, FALSE},
                                           EepromCase{"BlankWordLeavesThemAlone", std::nullopt, FALSE, FALSE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EepromBandBits, AFailedQueryReadsAsAClearWord) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    scenario["adapter"]["eeprom"]["0x36"] = "0x0300";
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    // 7 is neither TRUE nor FALSE, so a method that leaves its output alone is noticed.
    BOOL bit9 = 7, bit8 = 7;
    ASSERT_TRUE(g_pHideDlg != nullptr);
    g_pHideDlg->ReadEepromBit9(&bit9);
    g_pHideDlg->ReadEepromBit8(&bit8);
    EXPECT_EQ(bit9, FALSE);
    EXPECT_EQ(bit8, FALSE);
    // Two failures are queued, one for each method, as each sends its own query. The word still
    // holds 0x0300, so TRUE can come only from the failed reads.
    sim::Drivers::get().adapter()->faults().failNext(0xFF0C0008, 2, ERROR_GEN_FAILURE);
    g_pHideDlg->ReadEepromBit9(&bit9);
    g_pHideDlg->ReadEepromBit8(&bit8);
    EXPECT_EQ(bit9, TRUE);
    EXPECT_EQ(bit8, TRUE);
    h.Stop();
  });
}

}  // namespace

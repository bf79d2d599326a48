// The register page against the adapter's driver: values shown as the driver holds them, each
// set reaching the driver byte for byte and for every register it names (also while earlier
// sets wait for their retry), validation before any request, and the RF group of a PCI adapter.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "advanced/CPageRegSettingDlg.h"
#include "controller/CoreGlobals.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "platform/user/UserSeams.h"
#include "sim/driver/Drivers.h"
#include "tests/advanced/AdvancedMachine.h"
#include "tests/advanced/RegisterPageHost.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"

using namespace advanced_test;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

using Bytes = std::vector<BYTE>;
// Sets are logged under the OID with the marker and queries under the bare OID, so the two can be
// counted apart.
constexpr ULONG kRegisterSet = OID_VENDOR_REGISTER_ACCESS | kOidSetMarker;

// Returns a copy of the driver's state at this moment. A test must call it again after a later
// click or Advance to see the change.
sim::AdapterState Adapter() { return sim::Drivers::get().adapter()->state(); }

// Matches the exact OID, so a set is found only when the caller includes the marker. The records
// are copies in log order and stay valid after the log is cleared.
std::vector<sim::RequestRecord> RequestsOf(ULONG oid) {
  std::vector<sim::RequestRecord> out;
  for (const sim::RequestRecord& r : sim::Drivers::get().log().entries()) {
    if (r.oid == oid) out.push_back(r);
  }
  return out;
}

// Builds the twelve bytes expected of a register set: three 32-bit fields, each with its low byte
// first. Record(0, 0x1008, 0xDEADBEEF) gives 00 00 00 00, 08 10 00 00, EF BE AD DE. The kinds used
// below are 0 for MAC, 1 for BBP and 3 for EEPROM.
Bytes Record(DWORD kind, DWORD offset, DWORD value) {
  Bytes b;
  for (DWORD v : {kind, offset, value}) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
  }
  return b;
}

// One query: key is typed into keyEdit, button is clicked, and valueEdit must then read exactly
// shown, leading zeros included.
struct QueryCase {
  int keyEdit;
  const char* key;
  int button;
  int valueEdit;
  const char* shown;
};
// Several cases share a button, so the key is printed too, to tell them apart.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.button << " " << c.key; }

class RegisterQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(RegisterQuery, ShowsTheDriversValue) {
  const QueryCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    RegisterPageHost page(h);
    ASSERT_NE(page.page(), nullptr);
    page.SetText(c.keyEdit, c.key);
    page.Click(c.button);
    EXPECT_EQ(page.Text(c.valueEdit), c.shown);
  });
}

// MAC and EEPROM values are shown with eight digits and BBP values with two, so the expected texts
// check the width as well as the number.
INSTANTIATE_TEST_SUITE_P(
    Registers, RegisterQuery,
    ::testing::Values(QueryCase{IDC_REG_MAC_OFFSET, "1000", IDC_REG_MAC_QUERY, IDC_REG_MAC_VALUE, "30700200"},
                      // Eight digits whatever the value, never a pointer's width.
                      QueryCase{IDC_REG_MAC_OFFSET, "1004", IDC_REG_MAC_QUERY, IDC_REG_MAC_VALUE, "0000000C"},
                      // An empty offset is register 0.
                      QueryCase{IDC_REG_MAC_OFFSET, "", IDC_REG_MAC_QUERY, IDC_REG_MAC_VALUE, "00000000"},
                      // The conversion stops at the first character that is no hex digit.
                      QueryCase{IDC_REG_MAC_OFFSET, "1004G", IDC_REG_MAC_QUERY, IDC_REG_MAC_VALUE, "0000000C"},
                      QueryCase{IDC_REG_BBP_ID, "3", IDC_REG_BBP_QUERY, IDC_REG_BBP_VALUE, "08"},
                      QueryCase{IDC_REG_BBP_ID, "4", IDC_REG_BBP_QUERY, IDC_REG_BBP_VALUE, "40"},
                      QueryCase{IDC_REG_EEPROM_OFFSET, "2", IDC_REG_EEPROM_QUERY, IDC_REG_EEPROM_VALUE, "00002F0E"},
                      QueryCase{IDC_REG_EEPROM_OFFSET, "7f", IDC_REG_EEPROM_QUERY, IDC_REG_EEPROM_VALUE, "0000FFFF"}),
    testsupport::PrintedCaseName());

TEST(RegisterPage, EverySetReachesTheDriverByteForByte) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    RegisterPageHost page(h);
    // Drops what the program's start and the page's opening logged, so the indexes below count
    // only this test's sets.
    ClearLog();
    page.SetText(IDC_REG_MAC_OFFSET, "1008");
    page.SetText(IDC_REG_MAC_VALUE, "DEADBEEF");
    page.Click(IDC_REG_MAC_SET);
    // The BBP id is read as decimal and its value as hex: 105 stays 105 while 7A is 0x7A. MAC and
    // EEPROM offsets are hex, so 40 below means 0x40.
    page.SetText(IDC_REG_BBP_ID, "105");
    page.SetText(IDC_REG_BBP_VALUE, "7A");
    page.Click(IDC_REG_BBP_SET);
    page.SetText(IDC_REG_EEPROM_OFFSET, "40");
    page.SetText(IDC_REG_EEPROM_VALUE, "1234");
    page.Click(IDC_REG_EEPROM_SET);
    const auto sets = RequestsOf(kRegisterSet);
    // Must be an ASSERT, since the lines below index the three records.
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].data, Record(0, 0x1008, 0xDEADBEEF));
    EXPECT_EQ(sets[1].data, Record(1, 105, 0x7A));
    EXPECT_EQ(sets[2].data, Record(3, 0x40, 0x1234));
    // The records show what was sent; the state shows that the driver stored it in the right
    // register file.
    const sim::AdapterState s = Adapter();
    EXPECT_EQ(s.macRegisters.at(0x1008), 0xDEADBEEFu);
    EXPECT_EQ(s.bbpRegisters.at(105), 0x7A);
    EXPECT_EQ(s.eeprom.at(0x40), 0x1234);

    const char* rf[] = {"1100", "2200", "3300", "44004400"};
    const int rfEdits[] = {IDC_REG_RF_R1, IDC_REG_RF_R2, IDC_REG_RF_R3, IDC_REG_RF_R4};
    for (int i = 0; i < 4; ++i) page.SetText(rfEdits[i], rf[i]);
    // The click checks the tuning box, which becomes the last field of the RF record.
    page.Click(IDC_REG_RF_TUNING);
    page.Click(IDC_REG_RF_SET);
    const auto rfSets = RequestsOf(OID_VENDOR2_RF_REGISTERS_SET | kOidSetMarker);
    ASSERT_EQ(rfSets.size(), 1u);
    // Five 32-bit fields, low byte first: R1 to R4, then the tuning flag. The text 1100 becomes 00
    // 11 00 00, and 44004400 becomes 00 44 00 44, which shows that the upper half is sent too.
    EXPECT_EQ(rfSets[0].data, (Bytes{0x00, 0x11, 0, 0, 0x00, 0x22, 0, 0, 0x00, 0x33, 0, 0, 0x00, 0x44, 0x00, 0x44, 1, 0, 0, 0}));
    EXPECT_EQ(Adapter().rfRegisters[3], 0x44004400u);
    EXPECT_EQ(Adapter().rfTuning, 1u);

    // The box starts unchecked, so the first click sends 1 and the second sends 0.
    page.Click(IDC_REG_BBP_TUNING);
    page.Click(IDC_REG_BBP_TUNING_SET);
    EXPECT_EQ(Adapter().bbpTuning, 1u);
    page.Click(IDC_REG_BBP_TUNING);
    page.Click(IDC_REG_BBP_TUNING_SET);
    EXPECT_EQ(Adapter().bbpTuning, 0u);
    const auto tuning = RequestsOf(OID_VENDOR2_BASEBAND_TUNING_SET | kOidSetMarker);
    ASSERT_EQ(tuning.size(), 2u);
    EXPECT_EQ(tuning[0].data, (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(tuning[1].data, (Bytes{0, 0, 0, 0}));
  });
}

TEST(RegisterPage, EachRegisterReachesTheDriverWhileEarlierSetsWaitForTheirRetry) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    RegisterPageHost page(h);
    // The driver refuses the first three sets; each waits for its own retry.
    sim::Drivers::get().adapter()->faults().failNext(kRegisterSet, 3, ERROR_GEN_FAILURE);
    // These three writes use up the three injected failures, so 11, 22 and 33 are all left
    // waiting. If the page kept a single pending set, only the last would arrive.
    const std::pair<const char*, const char*> writes[] = {{"2000", "11"}, {"2004", "22"}, {"2008", "33"}};
    for (auto [offset, value] : writes) {
      page.SetText(IDC_REG_MAC_OFFSET, offset);
      page.SetText(IDC_REG_MAC_VALUE, value);
      page.Click(IDC_REG_MAC_SET);
    }
    // A newer value for a register that waits replaces the waiting one.
    page.SetText(IDC_REG_MAC_OFFSET, "2008");
    page.SetText(IDC_REG_MAC_VALUE, "44");
    page.Click(IDC_REG_MAC_SET);
    // Checked before the clock moves: with the failures used up, 44 is in the register at once and
    // not through a retry.
    EXPECT_EQ(Adapter().macRegisters.at(0x2008), 0x44u);
    // Gives the waiting sets time to retry. 0x2000 and 0x2004 must now arrive, while the 33 meant
    // for 0x2008 must not.
    h.Advance(2000);
    const sim::AdapterState s = Adapter();
    EXPECT_EQ(s.macRegisters.at(0x2000), 0x11u);
    EXPECT_EQ(s.macRegisters.at(0x2004), 0x22u);
    EXPECT_EQ(s.macRegisters.at(0x2008), 0x44u) << "the late retry of 33 must not overwrite it";
    // The same kind of register at another place is another target too.
    sim::Drivers::get().adapter()->faults().failNext(kRegisterSet, 1, ERROR_GEN_FAILURE);
    // EEPROM offset 50 is hex and BBP id 80 is decimal, so both are the number 80 and differ only
    // in kind. The BBP set must not displace the waiting EEPROM set, as it would if pending sets
    // were told apart by offset alone.
    page.SetText(IDC_REG_EEPROM_OFFSET, "50");
    page.SetText(IDC_REG_EEPROM_VALUE, "AAAA");
    page.Click(IDC_REG_EEPROM_SET);
    page.SetText(IDC_REG_BBP_ID, "80");
    page.SetText(IDC_REG_BBP_VALUE, "50");
    page.Click(IDC_REG_BBP_SET);
    h.Advance(2000);
    EXPECT_EQ(Adapter().eeprom.at(0x50), 0xAAAA);
    EXPECT_EQ(Adapter().bbpRegisters.at(80), 0x50);
  });
}

// One refused input: text goes into edit and button is clicked, while the other edits stay as the
// page opened them.
struct InvalidCase {
  int edit;
  const char* text;
  int button;
};
void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.button << " " << c.text; }

class RegisterValidation : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(RegisterValidation, RefusesBeforeAnyRequest) {
  const InvalidCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    RegisterPageHost page(h);
    page.SetText(c.edit, c.text);
    // Cleared after the typing and just before the click, so a request found below can only come
    // from the click.
    ClearLog();
    // A sent click would not return while the message box is open, and the box is answered only
    // further down.
    page.PostClick(c.button);
    HWND box = plat::ActiveMessageBox();
    ASSERT_NE(box, nullptr);
    h.Post(box, WM_COMMAND, IDOK, 0);
    // Both forms are checked, since the cases click query buttons as well as set buttons.
    EXPECT_TRUE(RequestsOf(OID_VENDOR_REGISTER_ACCESS).empty());
    EXPECT_TRUE(RequestsOf(kRegisterSet).empty());
  });
}

// Each text is too large for its field: 256 exceeds the 255 of a one-byte id, hex 123 exceeds FF,
// and nine hex digits exceed 32 bits. The id is tried with both buttons, because query and set
// must each refuse it.
INSTANTIATE_TEST_SUITE_P(Inputs, RegisterValidation,
                         ::testing::Values(InvalidCase{IDC_REG_BBP_ID, "256", IDC_REG_BBP_QUERY},
                                           InvalidCase{IDC_REG_BBP_ID, "256", IDC_REG_BBP_SET},
                                           InvalidCase{IDC_REG_BBP_VALUE, "123", IDC_REG_BBP_SET},
                                           InvalidCase{IDC_REG_MAC_OFFSET, "123456789", IDC_REG_MAC_QUERY},
                                           InvalidCase{IDC_REG_EEPROM_VALUE, "1FFFFFFFF", IDC_REG_EEPROM_SET}),
                         testsupport::PrintedCaseName());

TEST(RegisterPage, APciAdapterHasNoRfGroup) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    // Must come before the page is created, since this test never tells an open page of a change.
    g_bUsbAdapter = FALSE;
    RegisterPageHost page(h);
    for (int id : {IDC_REG_RF_R1, IDC_REG_RF_R4, IDC_REG_RF_TUNING, IDC_REG_RF_TUNING_LABEL, IDC_REG_RF_SET,
                   IDC_REG_RF_LABEL}) {
      EXPECT_FALSE(IsWindowEnabled(page.item(id))) << id;
    }
    // A control outside the group stays enabled, so the checks above cannot pass merely because
    // the whole page is disabled.
    EXPECT_TRUE(IsWindowEnabled(page.item(IDC_REG_MAC_SET)));
    ClearLog();
    // The message goes straight to the disabled button, and even then no RF set may reach the
    // driver.
    page.Click(IDC_REG_RF_SET);
    EXPECT_TRUE(RequestsOf(OID_VENDOR2_RF_REGISTERS_SET | kOidSetMarker).empty());
  });
}

}  // namespace

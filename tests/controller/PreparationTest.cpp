// Preparing the adapter when the program starts: station mode with the bridging tool, the
// access-point defaults in the driver key, and the TGnWifiTest switch from the program INI.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CSkylet2007.h"
#include "controller/ControllerIds.h"
#include "controller/CoreGlobals.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "sim/core/Clock.h"
#include "sim/driver/Drivers.h"
#include "sim/process/ProcessLog.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::TextValue;
using testsupport::RunInFreshProcess;

namespace {

// Starts the program on a prepared machine and reads the results back from the driver's request
// log, the process log, the registry and the globals. Scenario values, injected faults and files
// are put in place before h.Start, because preparation happens during the start. The logs also
// hold what the start itself caused, so tests about a later command clear them first.
constexpr const char* kDriverKey = testsupport::kAdapterDriverKey;
constexpr const char* kApDefaultKey =
    "System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\0007"
    "\\ApDefault";

// One registry value as stored. Comparing name, type and raw bytes together makes a wrong type or
// a lost terminator fail a test, which comparing text alone would hide.
struct RegValue {
  std::string name;
  DWORD type;
  std::string data;  // raw bytes, terminators included
  bool operator==(const RegValue&) const = default;
};

// Prints each NUL as \0, so a failure message shows terminators that would otherwise be invisible.
std::ostream& operator<<(std::ostream& out, const RegValue& v) {
  out << v.name << " type " << v.type << " [";
  for (char c : v.data) {
    if (c == '\0') out << "\\0";
    else out << c;
  }
  return out << "]";
}

// Lists values in the order the registry enumerates them, which the defaults test compares as
// well. A key that cannot be opened gives an empty list, the same as a key without values.
std::vector<RegValue> AllValues(const char* path) {
  std::vector<RegValue> values;
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
  for (DWORD i = 0;; ++i) {
    char name[256] = {};
    // Both lengths are in-out arguments: the call replaces the buffer size with the size used, so
    // they must be set afresh for every value.
    DWORD nameLength = sizeof name;
    BYTE data[512] = {};
    DWORD dataLength = sizeof data;
    DWORD type = 0;
    // Any error ends the list, not just the end of the values. A name or data too big for these
    // buffers would cut it short, so enlarge them before adding long values.
    if (RegEnumValueA(key, i, name, &nameLength, NULL, &type, data, &dataLength) !=
        ERROR_SUCCESS) {
      break;
    }
    values.push_back({name, type, std::string(reinterpret_cast<char*>(data), dataLength)});
  }
  RegCloseKey(key);
  return values;
}

// Builds the expected form of a text value with its terminator counted: Sz("WPAPSK", "") holds one
// NUL byte, not zero bytes.
RegValue Sz(const std::string& name, const std::string& text) {
  return {name, REG_SZ, text + std::string(1, '\0')};
}

// Gives 0 for a timer that is not armed, so one comparison with the expected period covers both
// its presence and its rate.
UINT TimerPeriod(HWND hwnd, UINT_PTR id) {
  for (const plat::TimerInfo& t : plat::ListTimers(hwnd)) {
    if (t.id == id) return t.periodMs;
  }
  return 0;
}

// Matches on the command line, so launches of other tools in the same log are left out.
std::vector<sim::ProcessLaunch> BridgingLaunches() {
  std::vector<sim::ProcessLaunch> found;
  for (const sim::ProcessLaunch& launch : sim::ProcessLog::get().entries()) {
    if (launch.commandLine.find("pontlet.exe") != std::string::npos) found.push_back(launch);
  }
  return found;
}

// Picks the writes out of the log, where mode queries share the same OID. Sets that the driver
// failed are included, which is what lets the retry test count its attempts.
std::vector<sim::RequestRecord> OpModeSets() {
  std::vector<sim::RequestRecord> sets;
  for (const auto& r : sim::Drivers::get().log().entriesFor(OID_VENDOR_OPERATION_MODE)) {
    if (r.set) sets.push_back(r);
  }
  return sets;
}

// The mode is planted as text in the device's driver key, from which the simulated adapter takes
// its state: "1" is access-point mode, "0" station mode. Pass the result to the harness
// constructor; it has no effect on a machine already built.
nlohmann::json ScenarioInOpMode(const char* opMode) {
  nlohmann::json scenario = testsupport::DefaultScenario();
  testsupport::AdapterDevice(scenario)["driverKey"]["OpMode"] = opMode;
  return scenario;
}

TEST(Preparation, AnAdapterInAccessPointModeIsSetToStationAndTheBridgingToolRunsOnce) {
  RunInFreshProcess([] {
    ProgramHarness h(ScenarioInOpMode("1"));
    // Makes sure the planted mode reached the adapter; otherwise the 0 expected after the start
    // would prove nothing.
    ASSERT_EQ(sim::Drivers::get().adapter()->state().operatingMode, 1u);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    EXPECT_EQ(sim::Drivers::get().adapter()->state().operatingMode, 0u);
    EXPECT_EQ(OpModeSets().size(), 1u);

    std::vector<sim::ProcessLaunch> launches = BridgingLaunches();
    ASSERT_EQ(launches.size(), 1u);
    // By its full path beside the program, never left to the search path.
    EXPECT_EQ(launches[0].applicationName,
              std::string(theApp.m_strProgramFolder) + "pontlet.exe");
    EXPECT_EQ(launches[0].commandLine, "\"pontlet.exe\" remove");
    EXPECT_EQ(launches[0].showWindow, SW_SHOWMINIMIZED);

    // Ten seconds hold several status ticks, enough to show a preparation that wrongly repeats.
    h.Advance(10000);
    EXPECT_EQ(BridgingLaunches().size(), 1u) << "ticks do not prepare again";
    EXPECT_EQ(OpModeSets().size(), 1u);
  });
}

TEST(Preparation, AnAdapterInStationModeIsLeftAsItIs) {
  RunInFreshProcess([] {
    ProgramHarness h(ScenarioInOpMode("0"));
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    EXPECT_TRUE(OpModeSets().empty());
    EXPECT_TRUE(BridgingLaunches().empty());
    // Without this, the two empty lists above would also pass if the preparation had never run.
    EXPECT_FALSE(sim::Drivers::get().log().entriesFor(OID_VENDOR_OPERATION_MODE).empty())
        << "the mode was asked";
    // The rest of the preparation: the driver's version, the control mode and the timers.
    EXPECT_EQ(g_wDriverVersion, 0x0501);
    EXPECT_EQ(g_nControlMode, 2);
    EXPECT_TRUE(g_b8021xEnabled);
    EXPECT_EQ(TimerPeriod(h.Controller(), IDT_RESCAN), kRescanMs);
    EXPECT_EQ(TimerPeriod(h.Controller(), IDT_WPS_START), kWpsStartMs);
  });
}

TEST(Preparation, SwitchingToAccessPointModeEndsTheProgramAndHandsTheAdapterToTheSwapTool) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    // Drops whatever the start launched, so the single entry expected below is the swap tool.
    sim::ProcessLog::get().clear();
    h.Command(ID_SWITCH_TO_AP);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(TextValue(kDriverKey, "OpMode"), std::string("1"));
    // The switch has to reach both places: the driver key text and the running adapter's state.
    EXPECT_EQ(sim::Drivers::get().adapter()->state().operatingMode, 1u);
    std::vector<sim::ProcessLaunch> launches = sim::ProcessLog::get().entries();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].applicationName,
              std::string(theApp.m_strProgramFolder) + "QsSwap.exe");
    EXPECT_EQ(launches[0].commandLine,
              "\"QsSwap.exe\" ON Skylet Hostlet \"Quessa Wireless\" USB 8 USB\\VID_2F5A&PID_6B01");
    EXPECT_EQ(launches[0].showWindow, SW_SHOWMINIMIZED);
  });
}

// The controller is busy while it waits for the user to pick one of two cards; a switch asked
// for then neither ends the program nor hands the adapter over.
TEST(Preparation, SwitchingToAccessPointModeWhileBusyDoesNothing) {
  // The start returns with the card selection dialog still open, and that open dialog is what
  // keeps the controller busy. The test sends the same command twice, before and after the dialog
  // is answered, so the first refusal can be put down to the busy state alone.
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::ScenarioWithTwoAdapters());
    h.Start("-s");
    HWND dialog = FindWindowA(NULL, "Select a Wireless LAN card");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(h.Controller(), nullptr);
    // Kept as an optional so that a value missing before must also be missing after.
    const std::optional<std::string> opModeBefore = TextValue(kDriverKey, "OpMode");
    sim::ProcessLog::get().clear();
    sim::Drivers::get().log().clear();

    h.Command(ID_SWITCH_TO_AP);
    EXPECT_TRUE(h.Running());
    EXPECT_TRUE(IsWindow(dialog)) << "the controller's work goes on";
    EXPECT_EQ(TextValue(kDriverKey, "OpMode"), opModeBefore);
    EXPECT_TRUE(sim::ProcessLog::get().entries().empty()) << "no swap tool";
    // Queries of the mode are allowed here; only a set would mean the adapter was switched.
    for (const sim::RequestRecord& r : sim::Drivers::get().log().entriesFor(OID_VENDOR_OPERATION_MODE)) {
      EXPECT_FALSE(r.set) << "the adapter is not switched";
    }

    // Accepting the dialog's current choice ends the wait and frees the controller.
    h.Post(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(h.Running());
    h.Command(ID_SWITCH_TO_AP);
    EXPECT_FALSE(h.Running()) << "once the controller is free the switch is taken";
    EXPECT_EQ(TextValue(kDriverKey, "OpMode"), std::string("1"));
    // The process log has not been cleared since before the refused switch, so one entry means one
    // launch over both attempts.
    EXPECT_EQ(sim::ProcessLog::get().entries().size(), 1u);
  });
}

TEST(Preparation, AModeThatCannotBeAskedCountsAsStationMode) {
  RunInFreshProcess([] {
    // The adapter really is in access-point mode. If the failed query were not taken as station
    // mode, a set and a bridging launch would show up.
    ProgramHarness h(ScenarioInOpMode("1"));
    sim::Drivers::get().adapter()->faults().failNext(OID_VENDOR_OPERATION_MODE, 1,
                                                     ERROR_GEN_FAILURE);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    EXPECT_TRUE(OpModeSets().empty());
    EXPECT_TRUE(BridgingLaunches().empty());
  });
}

TEST(Preparation, AFailingStationModeSetIsRetriedByTheControllersLoop) {
  RunInFreshProcess([] {
    ProgramHarness h(ScenarioInOpMode("1"));
    // Adding kOidSetMarker aims the fault at sets only, so the mode query still succeeds and
    // reports access-point mode. Three failures are queued, one for each attempt the controller is
    // expected to make.
    sim::Drivers::get().adapter()->faults().failNext(OID_VENDOR_OPERATION_MODE | kOidSetMarker,
                                                     3, ERROR_GEN_FAILURE);
    h.Start("-s");
    h.Advance(5000);
    std::vector<sim::RequestRecord> sets = OpModeSets();
    // Must stop the test on a mismatch, since the next lines index the list. The attempts come at
    // 0, 500 and 1000 ms.
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[1].tick - sets[0].tick, 500);
    EXPECT_EQ(sets[2].tick - sets[0].tick, 1000);
    // After the third failure the request is dropped from the queue instead of waiting for ever.
    EXPECT_EQ(g_arrSetInformation.GetSize(), 0);
    // A fourth attempt would find no fault left and set the mode to 0, so a 1 here also shows that
    // none was made.
    EXPECT_EQ(sim::Drivers::get().adapter()->state().operatingMode, 1u);
    EXPECT_EQ(BridgingLaunches().size(), 1u) << "the tool starts whatever the set did";
  });
}

TEST(Preparation, CreatesTheAccessPointDefaultsInOrderWithTheirTypes) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    // The key must start out without values, so that every value compared below was written by
    // this start.
    ASSERT_TRUE(AllValues(kApDefaultKey).empty());
    h.Start("-s");
    // An empty REG_MULTI_SZ is expected as a single NUL byte.
    const std::string kEmptyMulti(1, '\0');
    // The adapter's MAC address ends in C7; TXPower is written twice and stays in its place.
    const std::vector<RegValue> expected = {
        Sz("SSID", "SoftAP-C7"),
        Sz("WirelessMode", "9"),
        Sz("TransRate", "0"),
        Sz("TurboRate", "0"),
        Sz("BGProtection", "0"),
        Sz("ShortSlot", "1"),
        Sz("Channel", "1"),
        Sz("PreambleType", "0"),
        Sz("TXPower", "0"),
        Sz("RtsThresh", "2347"),
        Sz("FragThresh", "0"),
        Sz("AuthMode", "1"),
        Sz("CipherMode", "0"),
        Sz("WPAPSK", ""),
        Sz("WEPKey1Type", "0"),
        Sz("WEPKey2Type", "0"),
        Sz("WEPKey3Type", "0"),
        Sz("WEPKey4Type", "0"),
        Sz("WEPKeyUse", "1"),
        Sz("WEPKey1", ""),
        Sz("WEPKey2", ""),
        Sz("WEPKey3", ""),
        Sz("WEPKey4", ""),
        Sz("RekeyInterval", "60"),
        Sz("RekeyMethod", "0"),
        Sz("RadiusIP", ""),
        Sz("RadiusPort", ""),
        Sz("RadiusKey", ""),
        Sz("AccessControlPolicy", "0"),
        {"AccessControlList", REG_MULTI_SZ, kEmptyMulti},
        Sz("WdsEnable", "1"),
        {"WdsList", REG_MULTI_SZ, kEmptyMulti},
        Sz("AutoChannelSelect", "0"),
        Sz("NoForwarding", "0"),
        Sz("HideSSID", "0"),
        Sz("BeaconPeriod", "100"),
    };
    // Compares the whole list at once, so a missing, extra, reordered or differently typed value
    // fails. A new default has to be added to the list at the place where it is written.
    EXPECT_EQ(AllValues(kApDefaultKey), expected);
  });
}

// A set a killed start left partial is completed; the values it has are never rewritten.
TEST(Preparation, APartialAccessPointDefaultsKeyIsCompletedAndKeepsItsValues) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    sim::Drivers::get().adapter();  // the device list, and with it the driver key, exists
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kApDefaultKey, 0, NULL, 0, KEY_ALL_ACCESS,
                              NULL, &key, NULL),
              ERROR_SUCCESS);
    // An array rather than a pointer, so that sizeof gives 5: four letters and the terminator.
    const char kMine[] = "Mine";
    RegSetValueExA(key, "SSID", 0, REG_SZ, reinterpret_cast<const BYTE*>(kMine), sizeof kMine);
    RegCloseKey(key);
    h.Start("-s");
    const std::vector<RegValue> values = AllValues(kApDefaultKey);
    // 36 is the length of the full list in the test above; change both together. Stopping here
    // also protects front() and back() from an empty list.
    ASSERT_EQ(values.size(), 36u);
    // The planted value was created first and keeps that place; the missing ones are appended
    // after it.
    EXPECT_EQ(values.front(), Sz("SSID", "Mine"));
    EXPECT_EQ(values.back(), Sz("BeaconPeriod", "100"));
  });
}

// An empty programIni means that no INI file is written at all, which differs from a file without
// the switch.
struct TGnCase {
  const char* name;
  std::string programIni;
  const char* stored;  // the driver key's value before start
  const char* expected;
};
// Found by GoogleTest through the argument's type, so that messages show the case name instead of
// the struct's bytes.
void PrintTo(const TGnCase& c, std::ostream* os) { *os << c.name; }

class TGnWifiTestSwitch : public ::testing::TestWithParam<TGnCase> {};

TEST_P(TGnWifiTestSwitch, TheDriverKeyFollowsTheProgramIni) {
  TGnCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    // In every case the stored value is the opposite of the expected one, so a program that writes
    // nothing cannot pass.
    testsupport::AdapterDevice(scenario)["driverKey"]["TGnWifiTest"] = c.stored;
    ProgramHarness h(scenario);
    // The file has to be there before the start, because the start already prepares the adapter.
    if (!c.programIni.empty()) h.WriteFile(ProgramHarness::ProgramIniPath(), c.programIni);
    h.Start("-s");
    h.Advance(2000);
    EXPECT_EQ(TextValue(kDriverKey, "TGnWifiTest"), std::string(c.expected));
  });
}

// Only the text 1 in the [Advance] section turns the switch on; any other text, another section or
// no file gives 0. The INI spells the name TGnWiFiTest, the registry value TGnWifiTest. Case names
// become part of the test names, so keep them to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TGnWifiTestSwitch,
    ::testing::Values(TGnCase{"On", "[Advance]\r\nTGnWiFiTest=1\r\n", "0", "1"},
                      TGnCase{"Off", "[Advance]\r\nTGnWiFiTest=0\r\n", "1", "0"},
                      TGnCase{"Missing", "", "1", "0"},
                      TGnCase{"OtherText", "[Advance]\r\nTGnWiFiTest=yes\r\n", "1", "0"},
                      TGnCase{"OtherSection", "[Other]\r\nTGnWiFiTest=1\r\n", "1", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The INI is changed under the running program, so the new value can only arrive through a tick
// that reads the file again. Each 2000 ms step holds one status tick.
TEST(Preparation, TheTGnWifiTestSwitchIsCopiedAgainOnEveryTick) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    h.Advance(2000);
    EXPECT_EQ(TextValue(kDriverKey, "TGnWifiTest"), std::string("0"));
    h.WriteFile(ProgramHarness::ProgramIniPath(), "[Advance]\r\nTGnWiFiTest=1\r\n");
    h.Advance(2000);
    EXPECT_EQ(TextValue(kDriverKey, "TGnWifiTest"), std::string("1"));
  });
}

}  // namespace

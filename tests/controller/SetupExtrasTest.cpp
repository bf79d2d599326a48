// The first set-up's extras on the running program: the installer's choices in the driver
// key, the transmit burst word, the region values, the wireless services and the zero
// configuration service's flag for the adapter.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "advanced/TransmitSettings.h"
#include "controller/AdapterPreparation.h"
#include "controller/AdapterSetupExtras.h"
#include "controller/CoreGlobals.h"
#include "sim/driver/Drivers.h"
#include "sim/services/Services.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using testsupport::TextValue;

namespace {

// Checks the set-up functions by calling them directly in a started program on a simulated
// machine, then reading back what they left in the registry, the driver's state and the log of
// service operations. The parameterised tests copy their case into a fresh process, so registry
// values, globals and service states from one case cannot reach the next. Inputs are put in place
// after the program has started, because its own start may already have touched the same values.
// Calls are often repeated to show that a second run changes nothing.
constexpr const char* kDriverKey = testsupport::kAdapterDriverKey;

// Creating the key also opens one that exists, so the helper can be called repeatedly and
// overwrites earlier values. It returns void because the ASSERT macros need that; a failure leaves
// this helper but does not stop the calling test.
void SetInstallerValue(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key = NULL;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kInstallerChoicesKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            NULL, &key, NULL),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(key);
}

// A missing key, a missing value and a value of another type all give an empty result, so a number
// stored as text does not count as a DWORD. The key is closed before the result is judged, which
// covers the failing paths too.
std::optional<DWORD> DwordValue(const char* path, const char* name) {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD value = 0, size = sizeof value, type = 0;
  const LONG rc = RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
  return value;
}

// An installer choice as the installer may have left it.
struct Choice {
  // With Missing nothing is written and the value beside it is ignored.
  enum Kind { Missing, Dword, Text } kind;
  DWORD value;
};

// One burst number serves three expectations: two registry texts in decimal and the first word the
// driver receives.
struct InstallerCase {
  const char* name;
  Choice configTool;
  Choice txBurst;
  const char* runOnce;  // "RunOnceInitConfigTool" written
  DWORD burst;          // "TXBurst", "RunOnceInitConfigTxBurst" and the block's first word
};

// Text is stored with its terminating zero, hence the size plus one. The same number can thus be
// left as a DWORD or as a string, which lets a case check that the type matters.
void Leave(const char* name, const Choice& c) {
  if (c.kind == Choice::Dword) SetInstallerValue(name, REG_DWORD, &c.value, sizeof c.value);
  if (c.kind == Choice::Text) {
    const std::string text = std::to_string(c.value);
    SetInstallerValue(name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
  }
}

class InstallerChoices : public ::testing::TestWithParam<InstallerCase> {};

TEST_P(InstallerChoices, AreWrittenOnceIntoTheDriverKey) {
  const InstallerCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    Leave("ConfigToolSelect", c.configTool);
    Leave("ConfigTxBurstSelect", c.txBurst);
    // Something else already in the block's cleared word.
    g_TxConfigBlock[24] = 0x5A;

    ASSERT_TRUE(WriteRunOnceInitConfigTool());
    ASSERT_TRUE(WriteTxBurst());
    EXPECT_EQ(TextValue(kDriverKey, "RunOnceInitConfigTool"), std::optional<std::string>(c.runOnce));
    const std::string burst = std::to_string(c.burst);
    EXPECT_EQ(TextValue(kDriverKey, "TXBurst"), std::optional<std::string>(burst));
    EXPECT_EQ(TextValue(kDriverKey, "RunOnceInitConfigTxBurst"), std::optional<std::string>(burst));
    const sim::AdapterState driver = sim::Drivers::get().adapter()->state();
    EXPECT_EQ(driver.txConfig[0], c.burst) << "the driver took the burst word";
    EXPECT_EQ(driver.txConfig[6], 0u) << "the word at offset 24 goes cleared";

    // Once written, neither value follows a later change of the installer's choice.
    const DWORD flipped = 1 - c.burst;
    SetInstallerValue("ConfigTxBurstSelect", REG_DWORD, &flipped, sizeof flipped);
    const DWORD zero = 0;
    SetInstallerValue("ConfigToolSelect", REG_DWORD, &zero, sizeof zero);
    // Both calls still report success although the values are already there, so success does not
    // mean that something was written. In the BothOff case the tool choice was 0 before as well,
    // so there the burst alone shows that the first value is kept.
    ASSERT_TRUE(WriteRunOnceInitConfigTool());
    ASSERT_TRUE(WriteTxBurst());
    EXPECT_EQ(TextValue(kDriverKey, "RunOnceInitConfigTool"), std::optional<std::string>(c.runOnce));
    EXPECT_EQ(TextValue(kDriverKey, "TXBurst"), std::optional<std::string>(burst));
    h.Stop();
  });
}

// Without a usable choice the tool value falls back to 1 and the burst to 0. The text case uses 0
// and 1, the opposite of those defaults, so reading the strings as numbers would give "0" and 1
// and fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallerChoices,
    ::testing::Values(InstallerCase{"NothingLeft", {Choice::Missing, 0}, {Choice::Missing, 0}, "1", 0},
                      InstallerCase{"BothOn", {Choice::Dword, 1}, {Choice::Dword, 1}, "1", 1},
                      InstallerCase{"BothOff", {Choice::Dword, 0}, {Choice::Dword, 0}, "0", 0},
                      InstallerCase{"OutOfRangeIsTheDefault", {Choice::Dword, 7}, {Choice::Dword, 5}, "1", 0},
                      InstallerCase{"TextIsNoChoice", {Choice::Text, 0}, {Choice::Text, 1}, "1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The word holds the 2.4 GHz region in its low byte and the 5 GHz region in the next one: 5 + 256
// * 7 = 1797 splits into 5 and 7. An empty optional means that the value must not exist
// afterwards.
struct RegionCase {
  const char* name;
  BOOL editable24, editable5;
  int word;
  std::optional<std::string> region, aband;
};

class RegionValues : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionValues, OnlyEditableRegionsAreWritten) {
  const RegionCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    HKEY key = NULL;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDriverKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // Values already in the key would hide whether the function wrote anything, so both are
    // removed first. The results are ignored because a value that is not there is just as good.
    RegDeleteValueA(key, "CountryRegion");
    RegDeleteValueA(key, "CountryRegionABand");
    RegCloseKey(key);
    g_bRegionEditable = c.editable24;
    g_bABandRegionEditable = c.editable5;
    g_nCountryRegion = c.word;
    // Success is expected even when one band is fixed; skipping that band is not a failure.
    ASSERT_TRUE(WriteCountryRegionValues());
    EXPECT_EQ(TextValue(kDriverKey, "CountryRegion"), c.region);
    EXPECT_EQ(TextValue(kDriverKey, "CountryRegionABand"), c.aband);
    h.Stop();
  });
}

// RegionZero makes sure that 0 is written as a real region and not taken for "nothing to write".
// In TwoPointFourFixed, 1 + 256 * 10 = 2561 gives the decimal text "10" for the upper byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionValues,
    ::testing::Values(RegionCase{"BothEditable", TRUE, TRUE, 5 + 256 * 7, "5", "7"},
                      RegionCase{"TwoPointFourFixed", FALSE, TRUE, 1 + 256 * 10, std::nullopt, "10"},
                      RegionCase{"FiveFixed", TRUE, FALSE, 6 + 256 * 2, "6", std::nullopt},
                      RegionCase{"RegionZero", TRUE, TRUE, 0, "0", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The assignment replaces the default scenario's service list, so a test knows exactly which
// services exist. Start type 2 is automatic and 3 is on demand, as in the Windows service manager.
nlohmann::json ServicesScenario(bool withWzc, const std::string& token = "administrator") {
  nlohmann::json scenario = testsupport::DefaultScenario();
  scenario["services"] = {{{"name", "Wlansvc"}, {"state", "running"}, {"startType", 2}},
                          {{"name", "odClientService"}, {"state", "running"}, {"startType", 2}}};
  if (withWzc) scenario["services"].push_back({{"name", "WZCSVC"}, {"state", "running"}, {"startType", 2}});
  testsupport::SetUserToken(scenario, token);
  return scenario;
}

// Keeps the order of the log, which covers the whole process run and is not reset between calls.
// Expectations therefore have to allow for operations from earlier steps.
std::vector<std::string> Operations(const std::string& service) {
  std::vector<std::string> out;
  for (const sim::ServiceOperation& op : sim::Services::get().log()) {
    if (op.name == service) out.push_back(op.what);
  }
  return out;
}

struct ServicesCase {
  const char* name;
  bool withWzc;
  BOOL setDemandStart;
};

class WirelessServices : public ::testing::TestWithParam<ServicesCase> {};

// Stopping applies to every service present, while the start type changes for Wlansvc and WZCSVC
// alone and only when asked for. Starting afterwards brings back Wlansvc and sets it to automatic,
// which undoes the on-demand setting, and leaves odClientService stopped.
TEST_P(WirelessServices, AreStoppedAndWlansvcComesBackAutomatic) {
  const ServicesCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(ServicesScenario(c.withWzc));
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    EXPECT_TRUE(StopWirelessServices(c.setDemandStart));
    const DWORD demandOrAuto = c.setDemandStart ? 3u : 2u;
    // The result of find is used without a null check, so a service must be part of the scenario
    // before it is queried; that is why WZCSVC is guarded by the case's flag.
    EXPECT_FALSE(sim::Services::get().find("Wlansvc")->running);
    EXPECT_FALSE(sim::Services::get().find("odClientService")->running);
    EXPECT_EQ(sim::Services::get().find("Wlansvc")->startType, demandOrAuto);
    EXPECT_EQ(sim::Services::get().find("odClientService")->startType, 2u) << "only the first and last";
    if (c.withWzc) {
      EXPECT_FALSE(sim::Services::get().find("WZCSVC")->running);
      EXPECT_EQ(sim::Services::get().find("WZCSVC")->startType, demandOrAuto);
    }
    EXPECT_TRUE(StopWirelessServices(c.setDemandStart)) << "stopped services stay stopped";
    // After two calls the log still holds a single stop, so a service that is already stopped gets
    // no second request.
    EXPECT_EQ(Operations("odClientService"), std::vector<std::string>{"stop"});

    EXPECT_TRUE(StartWlanService());
    EXPECT_TRUE(sim::Services::get().find("Wlansvc")->running);
    EXPECT_EQ(sim::Services::get().find("Wlansvc")->startType, 2u);
    EXPECT_FALSE(sim::Services::get().find("odClientService")->running);
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, WirelessServices,
                         ::testing::Values(ServicesCase{"WithZeroConfigurationOnDemand", true, TRUE},
                                           ServicesCase{"WithZeroConfigurationStartTypesKept", true, FALSE},
                                           ServicesCase{"WithoutZeroConfiguration", false, TRUE}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both functions report failure for this token, and the empty log shows that no service was
// changed on the way, neither by the calls nor during the program's start.
TEST(WirelessServices, AStandardUserChangesNothing) {
  RunInFreshProcess([] {
    ProgramHarness h(ServicesScenario(true, "standard"));
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    EXPECT_FALSE(StopWirelessServices(TRUE));
    EXPECT_FALSE(StartWlanService());
    EXPECT_TRUE(sim::Services::get().log().empty());
    EXPECT_TRUE(sim::Services::get().find("Wlansvc")->running);
    h.Stop();
  });
}

// A service that was not running is not started by the change.
TEST(ZeroConfigurationFlag, AServiceThatWasStoppedStaysStopped) {
  RunInFreshProcess([] {
    // The helper would add WZCSVC as running, so it is left out here and added below in the
    // stopped state.
    nlohmann::json scenario = ServicesScenario(false);
    scenario["services"].push_back({{"name", "WZCSVC"}, {"state", "stopped"}, {"startType", 3}});
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    // The instance id is a global of the program, so the path is built after the start.
    const std::string path = std::string(kWzcInterfacesKey) + std::string(g_strNetCfgInstanceId);
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL,
                              &key, NULL),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(SetWzcControlFlag(TRUE));
    // The new key has no ControlFlags value, so the flag is set on a starting value of 0 and the
    // result is 0x8000 alone.
    EXPECT_EQ(DwordValue(path.c_str(), "ControlFlags"), std::optional<DWORD>(0x8000u));
    EXPECT_TRUE(Operations("WZCSVC").empty());
    EXPECT_FALSE(sim::Services::get().find("WZCSVC")->running);
    EXPECT_EQ(sim::Services::get().find("WZCSVC")->startType, 3u) << "its start type is left alone";
    h.Stop();
  });
}

TEST(ZeroConfigurationFlag, IsSetAndClearedWithTheServiceStoppedMeanwhile) {
  RunInFreshProcess([] {
    ProgramHarness h(ServicesScenario(true));
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    const std::string path = std::string(kWzcInterfacesKey) + std::string(g_strNetCfgInstanceId);
    // Without the adapter's key the call fails before it touches the service; the empty log proves
    // that no needless stop and restart took place.
    EXPECT_FALSE(SetWzcControlFlag(TRUE)) << "no interface key yet";
    EXPECT_TRUE(Operations("WZCSVC").empty());
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL,
                              &key, NULL),
              ERROR_SUCCESS);
    // Other bits are set beforehand to show that they survive: 0x1234 with 0x8000 added is 0x9234,
    // and clearing the flag gives 0x1234 again.
    const DWORD flags = 0x1234;
    RegSetValueExA(key, "ControlFlags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags), sizeof flags);
    RegCloseKey(key);

    EXPECT_TRUE(SetWzcControlFlag(TRUE));
    EXPECT_EQ(DwordValue(path.c_str(), "ControlFlags"), std::optional<DWORD>(0x9234u));
    // The service is stopped while the flag changes and started again afterwards, with its start
    // type set to automatic in between. This is compared before the second call, which could add
    // further operations to the same log.
    EXPECT_EQ(Operations("WZCSVC"), (std::vector<std::string>{"stop", "startType=2", "start"}));
    EXPECT_TRUE(SetWzcControlFlag(FALSE));
    EXPECT_EQ(DwordValue(path.c_str(), "ControlFlags"), std::optional<DWORD>(0x1234u));
    EXPECT_TRUE(sim::Services::get().find("WZCSVC")->running);
    h.Stop();
  });
}

}  // namespace

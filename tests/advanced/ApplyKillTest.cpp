// APPLY on the Advanced page killed at each of its writes, then a normal start: the driver key
// holds the old settings or the new ones, never a new region beside an old country index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/CoreGlobals.h"
#include "res/resource.h"
#include "tests/advanced/AdvancedMachine.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/RootSnapshot.h"
#include "tests/support/Scenarios.h"
#include "tests/support/WriteKill.h"

using testsupport::ProgramHarness;

namespace advanced_test {
namespace {

const std::vector<std::string> kApplyValues = {"ShowAuthStatus", "WirelessMode", "TXBurst",      "BGProtection",
                                               "CountryRegion",  "CountryRegionABand", "CountryIndex", "AdhocOfdm",
                                               "TransRate",      "CCX2Control",  "TransmitSetting"};

// The driver key's values of APPLY, byte for byte, after a normal start.
std::string PrintAfterStart(const std::filesystem::path& root) {
  ProgramHarness h(testsupport::DefaultScenario(), root);
  h.Start("-s");
  std::string print;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, testsupport::kAdapterDriverKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return "(no driver key)";
  for (const std::string& name : kApplyValues) {
    BYTE data[64] = {};
    DWORD size = sizeof data;
    print += name + "=";
    if (RegQueryValueExA(key, name.c_str(), nullptr, nullptr, data, &size) != ERROR_SUCCESS) {
      print += "(missing) ";
      continue;
    }
    for (DWORD i = 0; i < size; ++i) print += std::to_string(data[i]) + ".";
    print += " ";
  }
  RegCloseKey(key);
  h.Stop();
  return print;
}

TEST(ApplyKill, EveryWriteOfAnApplyLeavesTheOldOrTheNewSettings) {
  const std::filesystem::path root = ProgramHarness::MakeSharedRoot();
  // The old settings: what a first APPLY of the page as loaded writes.
  writekill::Ask([&] {
    ProgramHarness h(testsupport::DefaultScenario(), root);
    h.Start();
    OpenAdvancedPage(h);
    Click(h, IDC_ADV_APPLY);
    h.Stop();
    return std::string();
  });
  testsupport::RootSnapshot snapshot(root);
  snapshot.take();
  const long writes = writekill::EveryWriteOldOrNew(
      [&] { snapshot.restore(); },
      [&](const std::function<void()>& arm) {
        ProgramHarness h(testsupport::DefaultScenario(), root);
        h.Start();
        OpenAdvancedPage(h);
        // A new country (region and index) and a new mode, with the values that follow it.
        ASSERT_TRUE(Pick(h, IDC_ADV_COUNTRY, "Japan"));
        ASSERT_TRUE(Pick(h, IDC_ADV_MODE, "802.11 B/G mix"));
        arm();
        Click(h, IDC_ADV_APPLY);
        writekill::Disarm();
      },
      [&] { return PrintAfterStart(root); });
  EXPECT_GT(writes, 0);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace advanced_test

/*
 * Derives test machines by editing JSON copies of the embedded default, so a change to one
 * scenario never reaches another. The builders find the adapter by its id, and AdapterDevice hands
 * out a reference into the caller's scenario for editing in place.
 */
#include "tests/support/Scenarios.h"

#include <gtest/gtest.h>

#include "sim/core/Scenario.h"

namespace testsupport {

namespace {
constexpr const char* kAdapterId = "usb-wlan";
}

nlohmann::json DefaultScenario() { return sim::Scenario::embeddedDefault(); }

nlohmann::json& AdapterDevice(nlohmann::json& scenario) {
  for (auto& device : scenario["devices"]["net"]) {
    if (device.value("id", "") == kAdapterId) return device;
  }
  ADD_FAILURE() << "the scenario has no adapter device";
  // The reference needs an object that outlives the call; the test has already been marked failed.
  static nlohmann::json none;
  return none;
}

nlohmann::json ScenarioWithTwoAdapters() {
  nlohmann::json scenario = DefaultScenario();
  // A copy, so the edits below leave the first adapter as it was.
  nlohmann::json second = AdapterDevice(scenario);
  second["id"] = "usb-wlan-2";
  second["instance"] = 9;
  second["netCfgInstanceId"] = "{11111111-2222-3333-4444-555555555555}";
  second["friendlyName"] = "Second 802.11n USB Wireless LAN Card";
  second["manufacturer"] = "Second Maker";
  scenario["devices"]["net"].push_back(second);
  return scenario;
}

nlohmann::json ScenarioWithoutAdapter() {
  nlohmann::json scenario = DefaultScenario();
  auto& net = scenario["devices"]["net"];
  for (auto it = net.begin(); it != net.end();) {
    // erase returns the element after the removed one, so only the other branch steps forward.
    if (it->value("id", "") == kAdapterId) it = net.erase(it);
    else ++it;
  }
  return scenario;
}

void SetUserToken(nlohmann::json& scenario, const std::string& token) {
  scenario["os"]["user"]["token"] = token;
}

}  // namespace testsupport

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
  static nlohmann::json none;
  return none;
}

nlohmann::json ScenarioWithoutAdapter() {
  nlohmann::json scenario = DefaultScenario();
  auto& net = scenario["devices"]["net"];
  for (auto it = net.begin(); it != net.end();) {
    if (it->value("id", "") == kAdapterId) it = net.erase(it);
    else ++it;
  }
  return scenario;
}

void SetUserToken(nlohmann::json& scenario, const std::string& token) {
  scenario["os"]["user"]["token"] = token;
}

}  // namespace testsupport

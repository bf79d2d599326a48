// Scenarios for program tests, built from the default machine.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

// The embedded default machine.
nlohmann::json DefaultScenario();
// The default machine without any device that qualifies as the adapter.
nlohmann::json ScenarioWithoutAdapter();
// The default machine with a second qualifying adapter after the first one (another
// maker, device id "usb-wlan-2").
nlohmann::json ScenarioWithTwoAdapters();
// The adapter device of a scenario (the one the default machine calls "usb-wlan").
nlohmann::json& AdapterDevice(nlohmann::json& scenario);
// Sets the user's token kind: "administrator", "standard" or "denyonly".
void SetUserToken(nlohmann::json& scenario, const std::string& token);

}  // namespace testsupport

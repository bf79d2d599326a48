// Scenario text as a user's file gives it: any bytes, parsed with the nesting bound, checked
// against the format, and a document the check accepts read by the world's and the service's
// readers. Besides memory faults and stack exhaustion, an exception escaping (a value of a type
// the check let through) and an accepted network the world then refuses (a channel in no band
// aside, which only the world knows) are findings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sim/core/ScenarioSchema.h"
#include "sim/wlan/ServiceSettings.h"
#include "sim/world/WorldReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json doc;
  std::string error;
  if (!sim::ScenarioSchema::parse(text, doc, &error)) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  if (auto problem = sim::ScenarioSchema::check(doc)) {
    if (problem->empty() || problem->find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  static const nlohmann::json empty = nlohmann::json::object();
  const nlohmann::json& world = doc.contains("world") ? doc["world"] : empty;
  const nlohmann::json& adapter = doc.contains("adapter") ? doc["adapter"] : empty;
  std::vector<std::string> skipped;
  for (const sim::AccessPoint& ap : sim::WorldReader::read(world, &skipped)) {
    if (ap.ssid.size() > 32 || ap.channel < 1 || ap.channel > 196) __builtin_trap();
  }
  sim::ServiceSettings settings = sim::ServiceSettings::read(world, adapter);
  if (settings.scanMs < 0 || settings.connectStepMs < 0) __builtin_trap();
  return 0;
}

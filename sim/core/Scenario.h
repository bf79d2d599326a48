// The scenario: a JSON description of the simulated machine (OS and user, devices, the
// adapter, the radio world, a timeline). The program reads the file named by SKYLET_SCENARIO,
// else the machine root's own "scenario.json", else the embedded default; tests set one in
// code. Each part of the machine reads its own member ("os", "devices", "adapter", "world",
// "timeline") and re-reads it when generation() changes.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace sim {

class Scenario {
 public:
  // The current scenario, loaded on first use by the rule above.
  static const nlohmann::json& current();
  // Replaces it (tests, the fixture); bumps the generation.
  static void set(nlohmann::json scenario);
  // Loads by the rule above, dropping what set() gave. false when a named file is unreadable
  // or not valid JSON (the embedded default is used then).
  static bool loadDefault(std::string* error = nullptr);
  static std::uint64_t generation();
  // The embedded default machine: a realistic neighbourhood.
  static const nlohmann::json& embeddedDefault();
  // A member of the current scenario, or an empty object.
  static nlohmann::json section(const char* name);
};

}  // namespace sim

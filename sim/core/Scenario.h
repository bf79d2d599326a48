// The scenario: a JSON description of the simulated machine (OS and user, devices, the
// adapter, the radio world, a timeline). The program reads the file named by SKYLET_SCENARIO,
// else the machine root's own "scenario.json", else the embedded default; tests set one in
// code. A file is checked against the format (ScenarioSchema) when it is loaded, and the parts
// it does not give ("os", "devices", "adapter", "world", "timeline") come from the embedded
// default. Each part of the machine reads its own member into its own records, once per
// generation().
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sim {

// One member of the scenario, read in place: it keeps the document it belongs to alive, so a
// scenario replaced meanwhile never pulls it away, and nothing is copied.
class ScenarioSection {
 public:
  ScenarioSection(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* node)
      : doc_(std::move(doc)), node_(node) {}
  const nlohmann::json& operator*() const { return *node_; }
  const nlohmann::json* operator->() const { return node_; }

 private:
  std::shared_ptr<const nlohmann::json> doc_;
  const nlohmann::json* node_;
};

class Scenario {
 public:
  // The current scenario, loaded on first use by the rule above.
  static const nlohmann::json& current();
  static std::shared_ptr<const nlohmann::json> document();
  // Replaces it (tests, the fixture); bumps the generation. Taken as it stands.
  static void set(nlohmann::json scenario);
  // Loads by the rule above, dropping what set() gave. false when a named file cannot be
  // used; error then says "<file>: <member path>: <what was expected>", and the embedded
  // default stands in so that nothing reads a half machine (the program stops instead).
  static bool loadDefault(std::string* error = nullptr);
  // Loads this file by the same rule.
  static bool loadFile(const std::filesystem::path& file, std::string* error = nullptr);
  // Scenario text into a whole, checked document (the missing parts from the default);
  // false with a one-line reason (without the file name) when it cannot be used.
  static bool fromText(std::string_view text, nlohmann::json& out, std::string* error);
  static std::uint64_t generation();
  // The current scenario's generation, loading it first when none is loaded yet (0 is the
  // generation of no scenario).
  static std::uint64_t loadedGeneration();
  // The file the current scenario came from; empty for the embedded default and set().
  static std::filesystem::path source();
  // The embedded default machine: a realistic neighbourhood.
  static const nlohmann::json& embeddedDefault();
  // A member of the current scenario, or an empty object.
  static ScenarioSection section(const char* name);
};

}  // namespace sim

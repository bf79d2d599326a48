// The provider's part of the scenario timeline.
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "sim/core/Clock.h"
#include "sim/core/Scenario.h"
#include "sim/wmi/WmiProvider.h"

namespace sim {

namespace {

// Integers are tried as unsigned first, since the parser stores a non-negative literal that way: 5
// becomes a UInt32 value, -1 an SInt32. 4294967296 fits neither and, like a float, null, array or
// object, gives nullopt.
std::optional<WmiValue> ValueOf(const nlohmann::json& v) {
  if (v.is_string()) return WmiValue(v.get<std::string>());
  if (v.is_boolean()) return WmiValue(v.get<bool>());
  if (v.is_number_unsigned()) {
    auto n = v.get<std::uint64_t>();
    if (n <= std::numeric_limits<std::uint32_t>::max()) return WmiValue(static_cast<std::uint32_t>(n));
    return std::nullopt;
  }
  if (v.is_number_integer()) {
    auto n = v.get<std::int64_t>();
    if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()) {
      return WmiValue(static_cast<std::int32_t>(n));
    }
  }
  return std::nullopt;
}

}  // namespace

// Entries that are not wmiEvent or lack a string class are skipped without stopping the rest.
int WmiProvider::scheduleTimeline() {
  ScenarioSection section = Scenario::section("timeline");
  const nlohmann::json& timeline = *section;
  if (!timeline.is_array()) return 0;
  const Millis start = Clock::get().tick();
  int scheduled = 0;
  for (const auto& entry : timeline) {
    if (!entry.is_object()) continue;
    if (auto event = entry.find("event"); event == entry.end() || *event != "wmiEvent") continue;
    const auto cls = entry.find("class");
    if (cls == entry.end() || !cls->is_string()) continue;
    Millis at = start;
    // A missing or non-integer "at" leaves the event due at start; a negative one is raised to 0,
    // so nothing is scheduled in the past.
    if (auto a = entry.find("at"); a != entry.end() && a->is_number_integer()) {
      at += std::max<std::int64_t>(0, a->get<std::int64_t>());
    }
    WmiProperties properties;
    bool valid = true;
    if (auto p = entry.find("properties"); p != entry.end() && p->is_object()) {
      for (const auto& [name, v] : p->items()) {
        std::optional<WmiValue> value = ValueOf(v);
        if (!value) {
          // One unusable value drops the whole entry, not just that property.
          valid = false;
          break;
        }
        properties.emplace_back(name, std::move(*value));
      }
    }
    if (!valid) continue;
    // The lambda owns copies, as it runs after this loop has ended. The class and property names
    // are checked only then, so an entry that raise() refuses still counts as scheduled.
    Clock::get().schedule(at, [className = cls->get<std::string>(), properties] {
      WmiProvider::get().raise(className, properties);
    });
    ++scheduled;
  }
  return scheduled;
}

}  // namespace sim

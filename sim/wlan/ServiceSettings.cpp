/*
 * Turns the scenario's JSON into plain settings records. Reading is tolerant: a value that is
 * absent or of the wrong type leaves the default in place instead of failing. The result is a
 * self-contained copy that no longer refers to the JSON.
 */
#include "sim/wlan/ServiceSettings.h"

#include <nlohmann/json.hpp>

namespace sim {

namespace {

using nlohmann::json;

std::string textOf(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::int64_t integerOf(const json& obj, const char* key, std::int64_t fallback) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}

bool flagOf(const json& obj, const char* key, bool fallback) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace

// The reference points into interfaces or at a shared default, so it must not be kept across a
// change of the list. The first entry wins when a device is listed twice.
const InterfaceSettings& ServiceSettings::of(const std::string& device) const {
  static const InterfaceSettings kDefault;
  for (const InterfaceSettings& i : interfaces) {
    if (i.device == device) return i;
  }
  return kDefault;
}

ServiceSettings ServiceSettings::read(const json& world, const json& adapter) {
  ServiceSettings s;
  if (!world.is_object()) return s;
  if (auto service = world.find("service"); service != world.end() && service->is_object()) {
    s.scanMs = integerOf(*service, "scanMs", s.scanMs);
    s.connectStepMs = integerOf(*service, "connectStepMs", s.connectStepMs);
  }
  auto list = world.find("interfaces");
  // An empty array still counts as a list: it gives no interfaces and does not fall back to the
  // adapter.
  if (list == world.end() || !list->is_array()) {
    // Without a list the adapter's device is the one interface.
    if (adapter.is_object()) {
      if (std::string device = textOf(adapter, "device"); !device.empty()) {
        s.interfaces.push_back({device, {}, true, true, true});
      }
    }
    return s;
  }
  for (const json& e : *list) {
    if (!e.is_object()) continue;
    InterfaceSettings i;
    i.device = textOf(e, "device");
    if (i.device.empty()) continue;
    if (auto p = e.find("phyTypes"); p != e.end() && p->is_array()) {
      for (const json& t : *p) {
        // The range is checked before narrowing, since 4294967296 would otherwise turn into 0.
        if (t.is_number_unsigned() && t.get<std::uint64_t>() <= 0xFFFFFFFFu) {
          i.phyTypes.push_back(t.get<std::uint32_t>());
        }
      }
    }
    // Just the text "off" switches a radio off; no value or any other value leaves it on.
    i.softwareRadioOn = textOf(e, "softwareRadio") != "off";
    i.hardwareRadioOn = textOf(e, "hardwareRadio") != "off";
    i.adhocWpa2Psk = flagOf(e, "adhocWpa2Psk", true);
    s.interfaces.push_back(std::move(i));
  }
  return s;
}

}  // namespace sim

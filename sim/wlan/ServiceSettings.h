// What the service takes from the scenario, read once per scenario generation: its timings
// (world.service), the interfaces it serves and how each one starts (world.interfaces, else the
// adapter's device). The service asks these records on every call; the scenario document is
// read only when it changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sim {

struct InterfaceSettings {
  std::string device;
  std::vector<std::uint32_t> phyTypes;  // empty: the service's default PHY list
  bool softwareRadioOn = true;
  bool hardwareRadioOn = true;
  bool adhocWpa2Psk = true;  // whether an ad hoc cell may use WPA2-Personal
};

struct ServiceSettings {
  std::int64_t scanMs = 1500;
  std::int64_t connectStepMs = 100;
  // The devices that are wireless interfaces, in order.
  std::vector<InterfaceSettings> interfaces;

  // The settings of a device's interface; the defaults for one the scenario does not list.
  const InterfaceSettings& of(const std::string& device) const;

  static ServiceSettings read(const nlohmann::json& world, const nlohmann::json& adapter);
};

}  // namespace sim

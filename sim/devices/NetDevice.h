// One device of the machine's network setup class, as the device manager knows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/registry/RegistryStore.h"

namespace sim {

// The setup class every network device belongs to.
inline constexpr const char* kNetClassGuid = "{4D36E972-E325-11CE-BFC1-08002BE10318}";
inline constexpr const char* kNetClassName = "Net";

struct NetDevice {
  std::string id;                            // the scenario's name for it ("usb-wlan")
  std::vector<std::string> hardwareIds;      // most specific first
  std::optional<std::string> friendlyName;   // many devices have none
  std::string deviceDescription;
  std::string location;
  std::string manufacturer;
  unsigned instance = 0;                     // NNNN of the driver value
  std::string netCfgInstanceId;              // "{GUID}"; the device path is "\\.\" + this
  std::string mac;                           // "00-11-22-33-44-55" (devices without an adapter entry)
  std::vector<RegistryValue> driverParameters;  // seeded into the driver key when missing
  bool present = true;
  // Changes whenever the device arrives (machine build, replug), so a handle opened on an
  // earlier arrival can tell that its device went away even when it has come back since.
  std::uint64_t arrival = 0;

  // "{class guid}\NNNN", the device's SPDRP_DRIVER value.
  std::string driverValue() const;
  // The driver key under HKLM.
  std::string driverKeyPath() const;
};

}  // namespace sim

// The machine's network drivers: one AdapterDriver per device that has a network-
// configuration instance id (the only devices that answer on "\\.\{id}"), made on first use
// and dropped when the scenario or the machine root changes. One request log serves them all.
//
// Timeline events of the adapter (scenario "timeline"):
//   {"at": 8000, "event": "wpsButton"}  a push on the adapter's WPS button
//   {"at": 8500, "event": "wepKeyError"}  the adapter fails to decrypt with its WEP key
//   {"at": 9000, "event": "linkState", "value": 2}
//   {"at": 9000, "event": "rssi", "antenna": 0, "value": -70}
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "sim/core/MachineRoot.h"
#include "sim/driver/AdapterDriver.h"
#include "sim/driver/RequestLog.h"

namespace sim {

class Drivers {
 public:
  static Drivers& get();

  // The driver of a present device (started on its current arrival), or null.
  std::shared_ptr<AdapterDriver> forDevice(std::string_view deviceId);
  // The driver of the scenario's wireless adapter (section "adapter", member "device"), or
  // null when that device is not present.
  std::shared_ptr<AdapterDriver> adapter();

  // Cleared when the machine is rebuilt.
  RequestLog& log();

  // Schedules the adapter's timeline events and the devices' plug events (Devices) on
  // sim::Clock, "at" counted from now; the machine calls it when it starts. Returns how many.
  int scheduleTimeline();

 private:
  Drivers() = default;
  void refreshLocked();

  std::mutex mutex_;
  RequestLog log_;
  std::map<std::string, std::shared_ptr<AdapterDriver>, std::less<>> drivers_;
  std::uint64_t builtGeneration_ = 0;
  RootSeen root_;
};

}  // namespace sim

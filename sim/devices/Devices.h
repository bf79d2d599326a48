// The machine's network devices as the device manager sees them: every device of the "Net"
// setup class from the scenario's "devices" section, in a stable order (the scenario's),
// each present or unplugged.
//
// The list is built from sim::Scenario::current() on first use and again whenever the
// scenario's generation or the machine root changes; building writes each device's driver
// key (missing values only). Unplugging takes a device out of the present list and breaks
// every handle opened on it; replugging brings it back as a new arrival, so handles from
// before stay broken, as after a real surprise removal.
//
// Scenario form:
//   "devices": {"net": [{"id": "usb-wlan", "hardwareIds": ["USB\\VID_...&PID_...&REV_...", ...],
//     "friendlyName": "...", "description": "...", "location": "...", "manufacturer": "...",
//     "instance": 7, "netCfgInstanceId": "{...}", "mac": "00-..", "present": true,
//     "driverKey": {"WirelessMode": "9", "TransmitSetting": 12345}}]}
//   (driverKey: text values are REG_SZ, integers REG_DWORD.)
//   "timeline": [{"at": 5000, "event": "unplug" | "replug", "device": "usb-wlan"}]
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/MachineRoot.h"
#include "sim/devices/NetDevice.h"

namespace sim {

class Devices {
 public:
  static Devices& get();

  // Every device of the class, present or not, in enumeration order.
  std::vector<NetDevice> all();
  std::vector<NetDevice> present();
  // A count that moves whenever a device comes, goes or is plugged in again (and when the
  // scenario is read anew): a reader that saw the same count saw the same devices.
  std::uint64_t changes();
  std::optional<NetDevice> find(std::string_view id);
  // The present device whose network-configuration instance id is guid (any case).
  std::optional<NetDevice> findPresentByNetCfgInstanceId(std::string_view guid);
  // Only its id and arrival, for an open of its device path (made with every driver request).
  struct Arrival {
    std::string id;
    std::uint64_t arrival = 0;
  };
  std::optional<Arrival> presentArrivalByNetCfgInstanceId(std::string_view guid);
  // Whether the device with this id is present and still the same arrival.
  bool isSameArrival(std::string_view id, std::uint64_t arrival);

  // false when there is no such device or it already is in that state.
  bool unplug(std::string_view id);
  bool replug(std::string_view id);

  // Rebuilds from the current scenario now (also drops unplugs).
  void rebuild();
  // Schedules the scenario timeline's "unplug"/"replug" events on sim::Clock, "at" counted
  // from now (the machine's start). Returns how many were scheduled.
  int scheduleTimeline();

 private:
  Devices() = default;
  void refreshLocked();
  void rebuildLocked();
  NetDevice* findLocked(std::string_view id);
  const NetDevice* findPresentByNetCfgInstanceIdLocked(std::string_view guid);

  std::mutex mutex_;
  std::vector<NetDevice> devices_;
  std::uint64_t changes_ = 0;
  std::uint64_t builtGeneration_ = 0;
  RootSeen root_;
  bool built_ = false;
  std::uint64_t nextArrival_ = 1;
};

}  // namespace sim

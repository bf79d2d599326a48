/*
 * Hands out the running driver of a device and turns the scenario's timeline into scheduled calls
 * on the adapter's driver. Drivers are kept by device id and dropped together with the log when
 * the scenario generation or the machine root changes. That check runs under the mutex at each
 * access to the map or the log, while calls to Devices are made without the mutex.
 */
#include "sim/driver/Drivers.h"

#include <algorithm>

#include "sim/core/Clock.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"
#include "sim/devices/Devices.h"
#include "sim/devices/ScenarioValue.h"

namespace sim {

Drivers& Drivers::get() {
  static Drivers drivers;
  return drivers;
}

void Drivers::refreshLocked() {
  const std::uint64_t generation = Scenario::loadedGeneration();
  const bool sameRoot = root_.stillSame();
  if (generation == builtGeneration_ && sameRoot) return;
  builtGeneration_ = generation;
  // This gives up only the map's own references; a driver handed out earlier lives until its last
  // holder releases it.
  drivers_.clear();
  log_.clear();
}

std::shared_ptr<AdapterDriver> Drivers::forDevice(std::string_view deviceId) {
  // Nearly every request finds its driver running on the device's current arrival: that needs
  // no copy of the device.
  std::shared_ptr<AdapterDriver> running;
  {
    std::lock_guard lock(mutex_);
    refreshLocked();
    if (auto it = drivers_.find(deviceId); it != drivers_.end()) running = it->second;
  }
  if (running && Devices::get().isSameArrival(deviceId, running->arrival())) return running;
  // The device list first: building it seeds the driver keys the driver reads at start.
  auto device = Devices::get().find(deviceId);
  std::lock_guard lock(mutex_);
  // The mutex was free during the device lookup, so another thread may have changed the map or the
  // scenario. Both are checked again, and the earlier search result is not reused.
  refreshLocked();
  if (!device || !device->present || device->netCfgInstanceId.empty()) return nullptr;
  auto it = drivers_.find(deviceId);
  if (it == drivers_.end()) {
    it = drivers_.emplace(std::string(deviceId), std::make_shared<AdapterDriver>(log_, *device)).first;
  } else {
    // The driver object is kept across a replug and told to start on the device as just found, so
    // pointers held by callers still refer to the same driver.
    it->second->startOn(*device);
  }
  return it->second;
}

RequestLog& Drivers::log() {
  std::lock_guard lock(mutex_);
  refreshLocked();
  return log_;
}

std::shared_ptr<AdapterDriver> Drivers::adapter() {
  ScenarioSection section = Scenario::section("adapter");
  auto it = section->find("device");
  if (it == section->end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    return nullptr;
  }
  // The id refers into the section's JSON, so section has to stay in scope until forDevice
  // returns.
  const std::string& id = it->get_ref<const std::string&>();
  return forDevice(id);
}

int Drivers::scheduleTimeline() {
  int scheduled = Devices::get().scheduleTimeline();
  // The adapter's driver starts with the machine, so the channels its radio tunes to are known
  // before anything scans.
  adapter();
  ScenarioSection section = Scenario::section("timeline");
  const nlohmann::json& timeline = *section;
  if (!timeline.is_array()) return scheduled;
  const Millis start = Clock::get().tick();
  for (const auto& entry : timeline) {
    if (!entry.is_object()) continue;
    auto named = entry.find("event");
    if (named == entry.end() || !named->is_string()) continue;
    const std::string& event = named->get_ref<const std::string&>();
    // Times count from the start of scheduling: with the clock at 1000, an "at" of 8000 fires at
    // 9000. A negative "at" is taken as 0.
    Millis at = start + std::max<std::int64_t>(0, ScenarioInteger(entry, "at", 0));
    std::int64_t value = ScenarioInteger(entry, "value", 0);
    std::int64_t antenna = ScenarioInteger(entry, "antenna", 0);
    std::function<void(AdapterDriver&)> action;
    if (event == "wpsButton") {
      action = [](AdapterDriver& d) { d.pushWpsButton(); };
    } else if (event == "wepKeyError") {
      action = [](AdapterDriver& d) { d.reportWepKeyError(); };
    } else if (event == "linkState") {
      action = [value](AdapterDriver& d) {
        d.update([value](AdapterState& s) { s.linkState = static_cast<std::uint32_t>(value); });
      };
    } else if (event == "rssi") {
      action = [value, antenna](AdapterDriver& d) {
        d.update([value, antenna](AdapterState& s) {
          if (antenna >= 0 && static_cast<std::size_t>(antenna) < s.rssi.size()) {
            const auto k = static_cast<std::size_t>(antenna);
            s.rssi[k] = static_cast<std::int32_t>(value);
            // The pin list may be shorter than the readings; it grows with unpinned entries so
            // that index k exists.
            s.rssiPinned.resize(s.rssi.size(), false);
            s.rssiPinned[k] = true;
          }
        });
      };
    } else {
      // Other event names are neither scheduled nor counted here; the count from Devices is
      // already in the total.
      continue;
    }
    // The driver is looked up when the event fires, not now, so the event reaches whichever driver
    // serves the adapter then.
    Clock::get().schedule(at, [action] {
      // An adapter unplugged at that moment has nobody to tell.
      if (auto driver = Drivers::get().adapter()) action(*driver);
    });
    ++scheduled;
  }
  return scheduled;
}

}  // namespace sim

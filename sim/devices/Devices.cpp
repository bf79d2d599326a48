/*
 * Keeps the scenario's "net" entries as a cached device list and answers lookups and plug changes
 * from it. Lookups, unplug and replug take mutex_ and then refresh, so a new scenario generation
 * or machine root is picked up before the answer is formed. Results are handed out as copies,
 * because a rebuild replaces the whole list. A rebuild also seeds the devices' driver keys through
 * one registry transaction. Timeline entries become clock callbacks that return through unplug and
 * replug with a device id.
 */
#include "sim/devices/Devices.h"

#include <algorithm>
#include <cctype>

#include "sim/core/Clock.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"
#include "sim/devices/DriverKey.h"
#include "sim/devices/ScenarioValue.h"

namespace sim {

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
  // The size test must come first: this form of std::equal takes no end for b and would read past
  // a shorter one.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // toupper is undefined for negative arguments, which a plain char above 127 may be.
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// A missing key and a value of another type both read as empty text.
std::string textOf(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

// Values that are neither text nor integer, such as fractions and booleans, are left out.
std::vector<RegistryValue> parametersOf(const nlohmann::json& obj) {
  std::vector<RegistryValue> out;
  auto it = obj.find("driverKey");
  if (it == obj.end() || !it->is_object()) return out;
  for (const auto& [name, value] : it->items()) {
    if (value.is_string()) {
      out.push_back(DriverKeyText(name, value.get<std::string>()));
    } else if (value.is_number_integer()) {
      // A negative integer keeps its low 32 bits, so -1 is stored as 0xFFFFFFFF.
      out.push_back(DriverKeyDword(name, static_cast<std::uint32_t>(value.get<std::int64_t>())));
    }
  }
  return out;
}

NetDevice deviceOf(const nlohmann::json& obj, std::size_t index) {
  NetDevice d;
  d.id = textOf(obj, "id");
  // The index counts only the object entries, so the third of them without an id becomes "net2".
  if (d.id.empty()) d.id = "net" + std::to_string(index);
  if (auto it = obj.find("hardwareIds"); it != obj.end()) {
    // A single text is taken as a list of one.
    if (it->is_string()) d.hardwareIds.push_back(it->get<std::string>());
    if (it->is_array()) {
      for (const auto& h : *it) {
        if (h.is_string() && !h.get_ref<const std::string&>().empty()) {
          d.hardwareIds.push_back(h.get<std::string>());
        }
      }
    }
  }
  // Stays nullopt unless the scenario gives a text, so that users of the name can fall back to the
  // description.
  if (auto it = obj.find("friendlyName"); it != obj.end() && it->is_string()) {
    d.friendlyName = it->get<std::string>();
  }
  d.deviceDescription = textOf(obj, "description");
  d.location = textOf(obj, "location");
  d.manufacturer = textOf(obj, "manufacturer");
  // Defaulting to the index gives devices without a number separate driver keys: index 2 leads to
  // "0002".
  d.instance = static_cast<unsigned>(ScenarioInteger(obj, "instance", static_cast<std::int64_t>(index)));
  d.netCfgInstanceId = textOf(obj, "netCfgInstanceId");
  d.mac = textOf(obj, "mac");
  d.driverParameters = parametersOf(obj);
  d.present = ScenarioInteger(obj, "present", 1) != 0;
  return d;
}

}  // namespace

Devices& Devices::get() {
  static Devices devices;
  return devices;
}

void Devices::refreshLocked() {
  const std::uint64_t generation = Scenario::loadedGeneration();
  const bool sameRoot = root_.stillSame();
  if (!built_ || generation != builtGeneration_ || !sameRoot) rebuildLocked();
}

void Devices::rebuildLocked() {
  ++changes_;
  builtGeneration_ = Scenario::generation();
  root_.stillSame();
  // Set before the early return below, so a scenario without a "net" array counts as built with an
  // empty list and is not rebuilt on each call.
  built_ = true;
  devices_.clear();
  ScenarioSection section = Scenario::section("devices");
  auto it = section->find("net");
  if (it == section->end() || !it->is_array()) return;
  std::size_t index = 0;
  RegistryTransaction seed;
  for (const auto& entry : *it) {
    if (!entry.is_object()) continue;
    NetDevice d = deviceOf(entry, index++);
    // nextArrival_ is not reset by a rebuild, so a device that returns under the same id gets a
    // number no earlier handle holds.
    d.arrival = nextArrival_++;
    // Installed devices keep their driver key whether plugged in or not.
    DriverKey::seed(d, seed);
    devices_.push_back(std::move(d));
  }
  seed.commit();
}

// The pointer goes into devices_ and is valid only while mutex_ is held and no rebuild runs. With
// duplicate ids the first entry wins.
NetDevice* Devices::findLocked(std::string_view id) {
  for (NetDevice& d : devices_) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

std::vector<NetDevice> Devices::all() {
  std::lock_guard lock(mutex_);
  refreshLocked();
  return devices_;
}

std::vector<NetDevice> Devices::present() {
  std::lock_guard lock(mutex_);
  refreshLocked();
  std::vector<NetDevice> out;
  for (const NetDevice& d : devices_) {
    if (d.present) out.push_back(d);
  }
  return out;
}

std::uint64_t Devices::changes() {
  std::lock_guard lock(mutex_);
  // Refreshing first means a scenario change not yet noticed is already counted in the returned
  // number.
  refreshLocked();
  return changes_;
}

std::optional<NetDevice> Devices::find(std::string_view id) {
  std::lock_guard lock(mutex_);
  refreshLocked();
  if (NetDevice* d = findLocked(id)) return *d;
  return std::nullopt;
}

// Refreshes by itself, so callers only take the lock. Devices without an instance id are passed
// over, and an empty guid therefore matches nothing.
const NetDevice* Devices::findPresentByNetCfgInstanceIdLocked(std::string_view guid) {
  refreshLocked();
  for (const NetDevice& d : devices_) {
    if (d.present && !d.netCfgInstanceId.empty() && equalNoCase(d.netCfgInstanceId, guid)) return &d;
  }
  return nullptr;
}

std::optional<NetDevice> Devices::findPresentByNetCfgInstanceId(std::string_view guid) {
  std::lock_guard lock(mutex_);
  if (const NetDevice* d = findPresentByNetCfgInstanceIdLocked(guid)) return *d;
  return std::nullopt;
}

std::optional<Devices::Arrival> Devices::presentArrivalByNetCfgInstanceId(std::string_view guid) {
  std::lock_guard lock(mutex_);
  if (const NetDevice* d = findPresentByNetCfgInstanceIdLocked(guid)) return Arrival{d->id, d->arrival};
  return std::nullopt;
}

bool Devices::isSameArrival(std::string_view id, std::uint64_t arrival) {
  std::lock_guard lock(mutex_);
  refreshLocked();
  NetDevice* d = findLocked(id);
  // A handle that remembers arrival 3 fails here while the device is unplugged, and still fails
  // once a replug has given it arrival 5.
  return d && d->present && d->arrival == arrival;
}

bool Devices::unplug(std::string_view id) {
  std::lock_guard lock(mutex_);
  refreshLocked();
  NetDevice* d = findLocked(id);
  if (!d || !d->present) return false;
  // The arrival number stays as it is; absence alone fails isSameArrival until replug assigns a
  // new one.
  d->present = false;
  ++changes_;
  return true;
}

bool Devices::replug(std::string_view id) {
  std::lock_guard lock(mutex_);
  refreshLocked();
  NetDevice* d = findLocked(id);
  if (!d || d->present) return false;
  d->present = true;
  d->arrival = nextArrival_++;
  ++changes_;
  return true;
}

void Devices::rebuild() {
  std::lock_guard lock(mutex_);
  rebuildLocked();
}

int Devices::scheduleTimeline() {
  ScenarioSection section = Scenario::section("timeline");
  const nlohmann::json& timeline = *section;
  if (!timeline.is_array()) return 0;
  // Read once, so that the entries share one starting point.
  const Millis start = Clock::get().tick();
  int scheduled = 0;
  for (const auto& entry : timeline) {
    if (!entry.is_object()) continue;
    std::string event = textOf(entry, "event");
    std::string device = textOf(entry, "device");
    if (device.empty() || (event != "unplug" && event != "replug")) continue;
    // A negative "at" counts as 0. With start 2000, an "at" of 5000 fires at 7000.
    Millis at = start + std::max<std::int64_t>(0, ScenarioInteger(entry, "at", 0));
    bool unplugging = event == "unplug";
    // Captures the id and looks the device up when the event fires, so a rebuild in between does
    // no harm. An id unknown by then changes nothing, though it was counted as scheduled.
    Clock::get().schedule(at, [device, unplugging] {
      if (unplugging) {
        Devices::get().unplug(device);
      } else {
        Devices::get().replug(device);
      }
    });
    ++scheduled;
  }
  return scheduled;
}

}  // namespace sim

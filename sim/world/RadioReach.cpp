/*
 * Keeps one channel set per device behind a single mutex, stamped with the scenario generation
 * current when it was told. Both queries go through channelsLocked(), which treats an entry from
 * another generation like a missing one.
 */
#include "sim/world/RadioReach.h"

#include "sim/core/Scenario.h"

namespace sim {

RadioReach& RadioReach::get() {
  static RadioReach reach;
  return reach;
}

void RadioReach::tell(const std::string& deviceId, std::set<int> channels) {
  std::lock_guard lock(mutex_);
  devices_[deviceId] = Entry{std::move(channels), Scenario::generation()};
}

const std::set<int>* RadioReach::channelsLocked(const std::string& deviceId) {
  auto it = devices_.find(deviceId);
  // What a driver of an older machine said is no longer true of this one.
  if (it == devices_.end() || it->second.generation != Scenario::generation()) return nullptr;
  return &it->second.channels;
}

bool RadioReach::hears(const std::string& deviceId, int channel) {
  std::lock_guard lock(mutex_);
  const std::set<int>* channels = channelsLocked(deviceId);
  return !channels || channels->count(channel) != 0;
}

std::vector<AccessPoint> RadioReach::heard(const std::string& deviceId, const std::vector<AccessPoint>& networks) {
  std::lock_guard lock(mutex_);
  const std::set<int>* channels = channelsLocked(deviceId);
  // Null means no limit, so the whole list comes back; an empty set that was told filters out
  // every network.
  if (!channels) return networks;
  std::vector<AccessPoint> out;
  for (const AccessPoint& ap : networks) {
    if (channels->count(ap.channel)) out.push_back(ap);
  }
  return out;
}

}  // namespace sim

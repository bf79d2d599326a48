// Which channels each adapter's radio tunes to now. The adapter's driver knows it (its region
// codes and wireless mode) and tells it here whenever it changes; the Native Wifi service asks
// before it lists a network or associates with one, so a network the radio cannot tune to is
// neither heard nor joined. A device whose driver told nothing (not started yet, or started
// under an older scenario) hears every channel of the world.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sim/world/AccessPoint.h"

namespace sim {

class RadioReach {
 public:
  static RadioReach& get();

  void tell(const std::string& deviceId, std::set<int> channels);
  bool hears(const std::string& deviceId, int channel);
  // The networks of `networks` on channels the device's radio tunes to.
  std::vector<AccessPoint> heard(const std::string& deviceId, const std::vector<AccessPoint>& networks);

 private:
  RadioReach() = default;
  struct Entry {
    std::set<int> channels;
    std::uint64_t generation = 0;
  };
  // Called with the lock held; null when the device hears everything.
  const std::set<int>* channelsLocked(const std::string& deviceId);

  std::mutex mutex_;
  std::map<std::string, Entry> devices_;
};

}  // namespace sim

// The radio world around the machine: the access points and ad hoc cells of the scenario's
// "world" section, which of them are in range now, and their signal. Built from
// sim::Scenario::current() on first use and again whenever the scenario's generation changes.
//
// Timeline events (scenario "timeline", "at" in ms from the machine's start):
//   {"at": 20000, "event": "apAppears", "ap": "cafe"}
//   {"at": 30000, "event": "apDisappears", "ap": "cafe"}
//   {"at": 25000, "event": "signal", "ap": "home", "value": -75, "quality": 40}
//   {"at": 9000, "event": "apWpsButton", "ap": "home"}   the AP's own push button (120 s)
//   {"at": 9000, "event": "apWpsPin", "ap": "home", "pin": "12345670"}   an enrollee's PIN
//                                                        entered at the AP's registrar
// A change runs the listeners (on the thread that made it, without the world's lock), so the
// Native Wifi service can end a connection whose access point went away.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/world/AccessPoint.h"

namespace sim {

class World {
 public:
  static World& get();

  // Every network of the scenario, in range or not, in the scenario's order.
  std::vector<AccessPoint> all();
  // The ones in range now.
  std::vector<AccessPoint> inRange();
  // The same without a copy, for the queries that ask on every poll: kept until the world
  // changes, and safe to hold while it does.
  std::shared_ptr<const std::vector<AccessPoint>> inRangeNow();
  std::optional<AccessPoint> find(std::string_view id);
  std::optional<AccessPoint> findByBssid(const MacAddress& bssid);

  // false when there is no such network or nothing changed.
  bool setPresent(std::string_view id, bool present);
  bool setSignal(std::string_view id, int dbm, int quality = -1);
  // The AP's registrar is open for a push-button enrolment for the next 120 s.
  bool pressWpsButton(std::string_view id);
  // An enrollee's PIN entered at the AP's registrar, which stays open for it.
  bool enterWpsPin(std::string_view id, const std::string& pin);
  // An outside registrar configured the AP: it beacons the credential's network from now on,
  // secured as the credential says, and hands that network out itself.
  bool adoptWpsCredential(const MacAddress& bssid, const ApWpsCredential& credential);

  // Rebuilds from the current scenario now.
  void rebuild();
  // Schedules the timeline events above on sim::Clock; returns how many.
  int scheduleTimeline();
  // Problems met reading the scenario (skipped entries), for the machine's log and tests.
  std::vector<std::string> errors();

  using Listener = std::function<void()>;
  int subscribe(Listener listener);
  void unsubscribe(int id);

  static constexpr std::int64_t kWpsWalkTimeMs = 120000;

 private:
  World() = default;
  void refreshLocked();
  AccessPoint* findLocked(std::string_view id);
  void changed();

  std::mutex mutex_;
  std::vector<AccessPoint> networks_;
  std::shared_ptr<const std::vector<AccessPoint>> inRange_;  // made on demand, dropped on change
  std::vector<std::string> errors_;
  std::uint64_t builtGeneration_ = 0;
  bool built_ = false;
  std::map<int, Listener> listeners_;
  int nextListener_ = 1;
};

}  // namespace sim

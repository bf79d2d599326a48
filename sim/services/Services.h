// The machine's installed services, their state and start type, as the service control
// manager keeps them. Read from the scenario's "services" section and re-read whenever the
// scenario changes:
//   "services": [{"name": "Wlansvc", "state": "running", "startType": 2}]
// state "running" or "stopped" (default running); startType 2 automatic, 3 demand, 4
// disabled (default 2). Names compare without regard to case. Every stop, start and change
// of start type is logged. A disabled service does not start.
//
// Not done: the services' own effects (a stopped Wlansvc does not take the Native Wifi
// service away), dependencies, pending states (every change completes at once).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/Clock.h"

namespace sim {

struct ServiceFacts {
  std::string name;
  bool running = true;
  std::uint32_t startType = 2;
};

struct ServiceOperation {
  Millis tick = 0;
  std::string name;
  std::string what;  // "stop", "start", "startType=N"
};

class Services {
 public:
  static Services& get();

  std::optional<ServiceFacts> find(std::string_view name);
  // false: no such service, or nothing to do (stopping a stopped one, starting a running one
  // or a disabled one); the reason is in *error (a platform error code).
  bool stop(std::string_view name, std::uint32_t* error);
  bool start(std::string_view name, std::uint32_t* error);
  bool setStartType(std::string_view name, std::uint32_t startType);

  std::vector<ServiceOperation> log();

 private:
  Services() = default;
  void refreshLocked();
  ServiceFacts* findLocked(std::string_view name);

  std::mutex mutex_;
  std::uint64_t generation_ = 0;
  bool loaded_ = false;
  std::vector<ServiceFacts> services_;
  std::vector<ServiceOperation> log_;
};

}  // namespace sim

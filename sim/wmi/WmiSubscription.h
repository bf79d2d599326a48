// One subscriber of the provider: a class and the handler events of that class go to. The
// delivery state (active, deliveries in progress) is read and written under the machine
// clock's lock, so a cancelling participant can wait for a delivery in flight with
// Clock::wait and the clock still sees it blocked.
#pragma once

#include <cstdint>
#include <functional>
#include <thread>

#include "sim/wmi/WmiEvent.h"

namespace sim {

struct WmiSubscription {
  std::uint64_t id = 0;
  const char* className = nullptr;  // the class table's spelling
  std::function<void(const WmiEvent&)> handler;

  // Guarded by the clock's lock.
  bool active = true;
  int inFlight = 0;
  std::thread::id deliveringThread;
};

}  // namespace sim

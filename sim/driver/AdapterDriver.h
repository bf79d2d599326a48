// The NDIS driver of one network device: it answers IOCTL_NDIS_QUERY_GLOBAL_STATS requests
// (a 4-byte OID in, the data buffer out) through the OID catalog, keeps the adapter's state,
// logs every request and fails the ones a test planned to fail.
//
// The driver starts (its state read from the scenario and its driver key) when the machine is
// built and again each time its device arrives; planned faults survive a restart.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <span>

#include "sim/devices/NetDevice.h"
#include "sim/driver/AdapterState.h"
#include "sim/driver/FaultPlan.h"
#include "sim/driver/RequestLog.h"

namespace sim {

class AdapterDriver {
 public:
  AdapterDriver(RequestLog& log, const NetDevice& device);

  // Restarts on device's new arrival (no-op when it is the arrival this driver started on).
  void startOn(const NetDevice& device);
  // The device arrival this driver runs on.
  std::uint64_t arrival() const;

  // One request. buffer is the caller's data buffer: the query's record comes back in it,
  // the set's record is read from it. Returns a platform error code; bytesReturned tells how
  // much of the buffer the driver wrote (queries) or consumed (sets).
  std::uint32_t request(std::uint32_t oidAsSent, std::span<std::uint8_t> buffer,
                        std::uint32_t& bytesReturned);

  // The state, for tests and the parts of the machine that move it (the radio world).
  AdapterState state() const;
  void update(const std::function<void(AdapterState&)>& change);
  void pushWpsButton();
  // The adapter failed to decrypt with its WEP key: sets bit 0 of the event word.
  void reportWepKeyError();

  FaultPlan& faults() { return faults_; }
  const NetDevice& device() const { return device_; }

 private:
  // What the WMI provider is told about: the link and the event word.
  struct EventFacts {
    std::uint32_t linkState;
    std::uint32_t eventWord;
  };
  EventFacts eventFacts() const;
  void tellWmiProvider(EventFacts before, EventFacts after) const;
  std::uint32_t dispatch(std::uint32_t oidAsSent, std::span<std::uint8_t> buffer,
                         std::uint32_t& bytesReturned);
  // Tells the radio world which channels the radio tunes to, and drops an association on a
  // channel it no longer may use. Called outside the driver's lock.
  void retune();

  RequestLog& log_;
  FaultPlan faults_;
  mutable std::mutex mutex_;
  NetDevice device_;
  AdapterState state_;
  std::optional<std::set<int>> told_;  // the channels last told
};

}  // namespace sim

// The adapter's WMI provider in the machine: it publishes the driver's event classes
// (WmiClass) and hands each raised event to the subscribers of its class.
//
// Delivery: raise() takes the subscribers of the moment and schedules the delivery on the
// machine clock (Clock::scheduleAfter(0)), so each event reaches its subscribers on a thread
// of its own, one event at a time and in the order raised; under the virtual clock the test
// lets it happen with runUntilIdle() or advance(), and the run is the same every time.
//
// Events come from three places: tests and the machine call raise(); the scenario timeline's
// entries {"at": 5000, "event": "wmiEvent", "class": "QsWLANMessageEvent",
// "properties": {"InstanceName": "...", "EventWord": 1}}; and the adapter's driver, through
// driverEventWordChanged() and mediaStateChanged().
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "sim/wmi/WmiEvent.h"
#include "sim/wmi/WmiSubscription.h"

namespace sim {

class WmiProvider {
 public:
  static WmiProvider& get();

  using Handler = std::function<void(const WmiEvent&)>;

  // Raises an event of a published class. Properties are matched by name without case and
  // converted to the class's kinds; false (and nothing raised) for an unknown class, an
  // unknown property or a value of the wrong kind.
  bool raise(std::string_view className, const WmiProperties& properties = {});

  // Subscribes handler to a class; 0 when the class is not published or handler is empty.
  // The handler runs on the delivering thread and must not block on the subscriber's own
  // thread (it posts, as a sink does).
  std::uint64_t subscribe(std::string_view className, Handler handler);
  // Ends a subscription. When it returns, the handler is not running (a delivery in flight
  // on another thread is waited for) and is never called again. Called from inside the
  // handler itself it does not wait. false when id is not subscribed.
  bool unsubscribe(std::uint64_t id);
  // Subscribers of a class now (tests, the machine's own checks).
  std::size_t subscriberCount(std::string_view className) const;
  // Ends every subscription (between tests).
  void reset();

  // The adapter's driver calls this whenever its event word (the word OID 0x0D710133
  // reports) changes: bit 0 becoming set (a WEP key error) raises the vendor WLAN event.
  void driverEventWordChanged(std::string_view instanceName, std::uint32_t before,
                              std::uint32_t after);
  // The adapter's driver calls this when its link comes up or goes down.
  void mediaStateChanged(std::string_view instanceName, bool connected);

  // The machine's WMI service can be disabled (a machine where it does not run): clients
  // then cannot connect. Enabled unless told otherwise; raise() still works for the
  // provider's own subscribers.
  void setServiceEnabled(bool enabled) { serviceEnabled_ = enabled; }
  bool serviceEnabled() const { return serviceEnabled_; }

  // Schedules the scenario timeline's "wmiEvent" entries on the clock, "at" counted from
  // now. Returns how many were scheduled.
  int scheduleTimeline();

  static constexpr const char* kWlanMessageClass = "QsWLANMessageEvent";
  static constexpr const char* kMediaConnectClass = "MSNdis_StatusMediaConnect";
  static constexpr const char* kMediaDisconnectClass = "MSNdis_StatusMediaDisconnect";
  static constexpr std::uint32_t kWepKeyErrorBit = 0x1;

 private:
  WmiProvider() = default;
  static void deliver(const std::shared_ptr<WmiSubscription>& sub, const WmiEvent& event);
  void endSubscription(const std::shared_ptr<WmiSubscription>& sub);

  mutable std::mutex mutex_;
  std::map<std::uint64_t, std::shared_ptr<WmiSubscription>> subscriptions_;
  std::uint64_t nextId_ = 1;
  std::atomic<bool> serviceEnabled_{true};
};

}  // namespace sim

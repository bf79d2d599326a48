#include "sim/wmi/WmiProvider.h"

#include <vector>

#include "sim/core/Clock.h"
#include "sim/wmi/WmiClass.h"

namespace sim {

namespace {

// The event as the class defines it: every property in class order, the raiser's values
// where given. Empty className when something does not fit the class.
WmiEvent BuildEvent(const WmiClass& cls, const WmiProperties& given) {
  for (const auto& [name, value] : given) {
    const WmiPropertyDef* def = cls.property(name);
    if (!def || std::holds_alternative<std::monostate>(WmiClass::coerce(*def, value))) return {};
  }
  WmiEvent event{cls.name, {}};
  for (const WmiPropertyDef& def : cls.properties) {
    WmiValue value = WmiClass::defaultValue(def);
    for (const auto& [name, v] : given) {
      if (WmiNamesEqual(name, def.name)) value = WmiClass::coerce(def, v);
    }
    event.properties.emplace_back(def.name, std::move(value));
  }
  return event;
}

}  // namespace

WmiProvider& WmiProvider::get() {
  static WmiProvider provider;
  return provider;
}

bool WmiProvider::raise(std::string_view className, const WmiProperties& properties) {
  const WmiClass* cls = WmiClass::find(className);
  if (!cls) return false;
  WmiEvent event = BuildEvent(*cls, properties);
  if (event.className.empty()) return false;

  // Only those subscribed when the event happens hear of it.
  std::vector<std::shared_ptr<WmiSubscription>> targets;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [id, sub] : subscriptions_) {
      if (sub->className == cls->name) targets.push_back(sub);
    }
  }
  if (targets.empty()) return true;
  Clock::get().scheduleAfter(0, [targets = std::move(targets), event = std::move(event)] {
    for (const auto& sub : targets) deliver(sub, event);
  });
  return true;
}

void WmiProvider::deliver(const std::shared_ptr<WmiSubscription>& sub, const WmiEvent& event) {
  Clock& clock = Clock::get();
  bool go = false;
  clock.change([&] {
    if (!sub->active) return;
    go = true;
    ++sub->inFlight;
    sub->deliveringThread = std::this_thread::get_id();
  });
  if (!go) return;
  sub->handler(event);
  clock.change([&] {
    if (--sub->inFlight == 0) sub->deliveringThread = {};
  });
}

std::uint64_t WmiProvider::subscribe(std::string_view className, Handler handler) {
  const WmiClass* cls = WmiClass::find(className);
  if (!cls || !handler) return 0;
  auto sub = std::make_shared<WmiSubscription>();
  sub->className = cls->name;
  sub->handler = std::move(handler);
  std::lock_guard lock(mutex_);
  sub->id = nextId_++;
  subscriptions_.emplace(sub->id, sub);
  return sub->id;
}

bool WmiProvider::unsubscribe(std::uint64_t id) {
  std::shared_ptr<WmiSubscription> sub;
  {
    std::lock_guard lock(mutex_);
    auto it = subscriptions_.find(id);
    if (it == subscriptions_.end()) return false;
    sub = std::move(it->second);
    subscriptions_.erase(it);
  }
  endSubscription(sub);
  return true;
}

// Marks the subscription over and waits out a delivery that already started on another
// thread; a handler cancelling itself would wait for its own return, so it does not.
void WmiProvider::endSubscription(const std::shared_ptr<WmiSubscription>& sub) {
  Clock& clock = Clock::get();
  bool mustWait = false;
  const std::thread::id self = std::this_thread::get_id();
  clock.change([&] {
    sub->active = false;
    mustWait = sub->inFlight > 0 && sub->deliveringThread != self;
  });
  if (mustWait) clock.wait(kForever, [&] { return sub->inFlight == 0; });
}

std::size_t WmiProvider::subscriberCount(std::string_view className) const {
  const WmiClass* cls = WmiClass::find(className);
  if (!cls) return 0;
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& [id, sub] : subscriptions_) {
    if (sub->className == cls->name) ++n;
  }
  return n;
}

void WmiProvider::reset() {
  std::map<std::uint64_t, std::shared_ptr<WmiSubscription>> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(subscriptions_);
  }
  for (const auto& [id, sub] : all) endSubscription(sub);
}

void WmiProvider::driverEventWordChanged(std::string_view instanceName, std::uint32_t before,
                                         std::uint32_t after) {
  // The driver reports the WEP key error once, when it happens, not for as long as the bit
  // stays set.
  if ((before & kWepKeyErrorBit) || !(after & kWepKeyErrorBit)) return;
  raise(kWlanMessageClass,
        {{"InstanceName", std::string(instanceName)}, {"EventWord", after}});
}

void WmiProvider::mediaStateChanged(std::string_view instanceName, bool connected) {
  raise(connected ? kMediaConnectClass : kMediaDisconnectClass,
        {{"InstanceName", std::string(instanceName)}});
}

}  // namespace sim

/*
 * Runs requests against one adapter's state and passes the results on to the radio world, the WLAN
 * service and the WMI provider. A request notes the link and event word, dispatches, retunes after
 * a successful set and then reports what differs; update takes the same path for changes made
 * outside a request. mutex_ guards the device, the state and the channels last told, and retune
 * and tellWmiProvider release it before calling other parts of the machine.
 */
#include "sim/driver/AdapterDriver.h"

#include <algorithm>
#include <vector>

#include "platform/base/WinError.h"
#include "sim/core/Clock.h"
#include "sim/core/Scenario.h"
#include "sim/driver/OidCatalog.h"
#include "sim/wlan/WlanService.h"
#include "sim/wmi/WmiProvider.h"
#include "sim/world/RadioReach.h"

namespace sim {

AdapterDriver::AdapterDriver(RequestLog& log, const NetDevice& device)
    : log_(log), device_(device), state_(AdapterState::fromScenario(*Scenario::section("adapter"), *Scenario::section("world"), device)) {
  retune();
}

void AdapterDriver::startOn(const NetDevice& device) {
  {
    std::lock_guard lock(mutex_);
    // The arrival number identifies a start, so calling this again for a device still plugged in
    // keeps its state.
    if (device.arrival == device_.arrival) return;
    device_ = device;
    state_ = AdapterState::fromScenario(*Scenario::section("adapter"), *Scenario::section("world"), device);
    // Forgets the channels last told, so that retune announces them again even if the new arrival
    // uses the same set.
    told_.reset();
    // The hardware is back, whatever a test said about the previous arrival.
    faults_.setDeviceGone(false);
  }
  retune();
}

std::uint64_t AdapterDriver::arrival() const {
  std::lock_guard lock(mutex_);
  return device_.arrival;
}

void AdapterDriver::retune() {
  std::string deviceId;
  std::set<int> channels;
  {
    std::lock_guard lock(mutex_);
    if (!state_.wireless) return;
    channels = state_.channels();
    // Most of the work ends here when a set request or update left the channels alone.
    if (told_ == channels) return;
    told_ = channels;
    deviceId = device_.id;
  }
  RadioReach::get().tell(deviceId, channels);
  // The radio leaves a channel that its new region or mode does not allow, and the link on it.
  if (auto link = WlanService::get().linkFor(deviceId); link && !link->ownCell && !channels.count(link->ap.channel)) {
    WlanService::get().driverDisassociated(deviceId);
  }
}

std::uint32_t AdapterDriver::request(std::uint32_t oidAsSent, std::span<std::uint8_t> buffer,
                                     std::uint32_t& bytesReturned) {
  // Cleared first, so a request that fails reports no bytes.
  bytesReturned = 0;
  RequestRecord record;
  record.tick = Clock::get().tick();
  record.oid = oidAsSent;
  record.set = OidCatalog::isSet(oidAsSent);
  record.lengthIn = static_cast<std::uint32_t>(buffer.size());
  if (record.set) record.data.assign(buffer.begin(), buffer.end());
  const EventFacts before = eventFacts();
  std::uint32_t result = dispatch(oidAsSent, buffer, bytesReturned);
  // Comes before the second eventFacts call, so a change of link state made during the retune is
  // part of the report.
  if (record.set && result == ERROR_SUCCESS) retune();
  tellWmiProvider(before, eventFacts());
  {
    std::lock_guard lock(mutex_);
    record.device = device_.id;
  }
  record.bytesReturned = bytesReturned;
  record.result = result;
  // Failed requests are logged too, including those to a device that is gone.
  log_.append(std::move(record));
  return result;
}

std::uint32_t AdapterDriver::dispatch(std::uint32_t oidAsSent, std::span<std::uint8_t> buffer,
                                      std::uint32_t& bytesReturned) {
  // Tested ahead of the planned failures, so takeFailure is not consulted while the device is
  // gone.
  if (faults_.deviceGone()) return ERROR_DEVICE_NOT_CONNECTED;
  if (auto error = faults_.takeFailure(oidAsSent)) return *error;

  std::lock_guard lock(mutex_);
  const OidEntry* entry = OidCatalog::find(oidAsSent);
  if (!entry || (entry->wirelessOnly && !state_.wireless)) return ERROR_NOT_SUPPORTED;
  OidContext ctx{state_, device_};

  if (OidCatalog::isSet(oidAsSent)) {
    const std::uint32_t size = entry->recordSize(true);
    if (buffer.size() < size) return ERROR_INVALID_USER_BUFFER;
    // The handler sees exactly one record. A longer buffer is accepted, its extra bytes are
    // ignored, and bytesReturned gives the record's size.
    std::uint32_t result = entry->set(ctx, std::span<const std::uint8_t>(buffer.first(size)));
    if (result == ERROR_SUCCESS) bytesReturned = size;
    return result;
  }

  // The record is built apart from the caller's buffer, so a failed query leaves the buffer
  // as it was and a short answer writes only its first bytes.
  const std::uint32_t shortest = entry->shortestQuery ? entry->shortestQuery : entry->length;
  // A shortestQuery of 0 means the full length is required.
  if (buffer.size() < shortest) return ERROR_INSUFFICIENT_BUFFER;
  // With a length of 16 and a shortest query of 4, a buffer of 10 gets a 10-byte record, which the
  // handler must fill without exceeding its size.
  const std::size_t size = std::min<std::size_t>(buffer.size(), entry->length);
  // Starts as a copy of the caller's bytes, so the handler can read input from the record it
  // overwrites.
  std::vector<std::uint8_t> record(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
  std::uint32_t written = 0;
  std::uint32_t result = entry->query(ctx, record, written);
  if (result != ERROR_SUCCESS) return result;
  // A planned short answer can only reduce the count, and it is asked for only after the query
  // succeeded.
  if (auto bytes = faults_.takeShort(oidAsSent)) written = std::min(written, *bytes);
  std::copy(record.begin(), record.begin() + written, buffer.begin());
  bytesReturned = written;
  return ERROR_SUCCESS;
}

AdapterState AdapterDriver::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void AdapterDriver::update(const std::function<void(AdapterState&)>& change) {
  EventFacts before{};
  {
    std::lock_guard lock(mutex_);
    // Taken under the same lock as the change, so no other update falls in between. A linkState of
    // 0 means up: going from 1 to 0 clears the key error bit, while an error reported on a link
    // already up stays.
    before = {state_.linkState, state_.eventWord};
    // Runs with mutex_ held, so the callback must work on the state it is given and not call the
    // driver's locking methods, which would deadlock.
    change(state_);
    // A link that comes up has working keys.
    if (state_.linkState == 0 && before.linkState != 0) state_.eventWord &= ~WmiProvider::kWepKeyErrorBit;
  }
  retune();
  tellWmiProvider(before, eventFacts());
}

void AdapterDriver::reportWepKeyError() {
  // If the bit is already set the word does not change, and the provider is not told again.
  update([](AdapterState& s) { s.eventWord |= WmiProvider::kWepKeyErrorBit; });
}

AdapterDriver::EventFacts AdapterDriver::eventFacts() const {
  std::lock_guard lock(mutex_);
  return {state_.linkState, state_.eventWord};
}

// Outside the driver's lock: the provider schedules deliveries of its own.
void AdapterDriver::tellWmiProvider(EventFacts before, EventFacts after) const {
  std::string instance;
  {
    std::lock_guard lock(mutex_);
    instance = device_.friendlyName.value_or(device_.deviceDescription);
  }
  WmiProvider& provider = WmiProvider::get();
  if (before.eventWord != after.eventWord) {
    provider.driverEventWordChanged(instance, before.eventWord, after.eventWord);
  }
  // Compares up with not up, so a move between two nonzero states is not reported.
  const bool wasUp = before.linkState == 0;
  const bool isUp = after.linkState == 0;
  if (wasUp != isUp) provider.mediaStateChanged(instance, isUp);
}

void AdapterDriver::pushWpsButton() {
  // The driver starts the push-button run itself; the flag only tells the program about it.
  const Millis now = Clock::get().tick();
  // Both changes happen under one lock, so a reader of the state does not see the flag without the
  // started run.
  update([now](AdapterState& s) {
    s.wpsButtonPushed = true;
    s.wps.startPushButton(now);
  });
}

}  // namespace sim

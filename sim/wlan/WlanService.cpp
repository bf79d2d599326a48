/*
 * Plays the Native Wifi service on the simulation's clock. A client call typically takes mutex_,
 * brings the interfaces in line with the present devices, checks the client's session and then
 * reads or changes one Interface. Scans, connects and disconnects return at once and do their work
 * in clock callbacks, which lock again, change the state and deliver the events after unlocking.
 * Two counters cancel outdated callbacks: epoch_ for the whole service, moved by a rebuild or a
 * stop, and attempt for one interface. World changes and driver requests come in by their own
 * methods and use the same steps.
 */
#include "sim/wlan/WlanService.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "sim/core/Clock.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"
#include "sim/devices/Devices.h"
#include "sim/os/OsFacts.h"
#include "sim/wlan/ConnectPlanner.h"
#include "sim/wlan/GuidText.h"
#include "sim/wlan/NetworkLists.h"
#include "sim/wlanprofiles/WideText.h"
#include "sim/wlan/WlanCodes.h"
#include "sim/world/ElementBuilder.h"
#include "sim/world/RadioReach.h"
#include "sim/world/World.h"

namespace sim {

using namespace sim::wlan;

namespace {

constexpr DWORD kPowerStateInvalid = 0x80342002u;  // ERROR_NDIS_DOT11_POWER_STATE_INVALID
// The position in this list is also the PHY index that radio records and connection records carry.
constexpr DWORD kDefaultPhyTypes[] = {kPhyHrDsss, kPhyErp, kPhyOfdm, kPhyHt};
// Ad hoc cells the station starts itself.
constexpr int kOwnCellChannel = 11;

// Adds the distance between 1601 and 1970 while still in milliseconds, then scales to 100 ns
// units. Unix time 0 gives 116444736000000000.
ULONGLONG fileTimeNow() {
  // 100 ns units since 1601-01-01.
  constexpr ULONGLONG kEpochDelta = 11644473600000ull;
  return (static_cast<ULONGLONG>(Clock::get().unixMs()) + kEpochDelta) * 10000ull;
}

// A locally administered BSSID for a cell the station starts, stable for its SSID.
MacAddress ownCellBssid(const Bytes& ssid) {
  // A 32-bit FNV-1a hash of the SSID fills the last four bytes. The leading 0x02 sets the locally
  // administered bit and leaves the multicast bit clear. An empty SSID keeps the start value
  // 0x811C9DC5 and gives 02:00:81:1C:9D:C5.
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : ssid) h = (h ^ b) * 16777619u;
  return MacAddress{0x02, 0x00, static_cast<std::uint8_t>(h >> 24), static_cast<std::uint8_t>(h >> 16),
                    static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h)};
}

}  // namespace

WlanService& WlanService::get() {
  static WlanService service;
  return service;
}

WlanService::WlanService() {
  // World changes can arrive from here on; onWorldChanged ignores them until the interfaces have
  // been built.
  worldListener_ = World::get().subscribe([this] { onWorldChanged(); });
}

// Reads the scenario again only when its generation has moved. The lock is taken here although
// callers such as refreshLocked already hold it, so mutex_ has to be recursive. The result refers
// to settings_ itself, which a later reload overwrites, so callers use it while they hold the
// lock.
const ServiceSettings& WlanService::settings() {
  std::lock_guard lock(mutex_);
  // Loading first bumps the generation; read after it, so the records match what is read.
  Scenario::current();
  std::uint64_t generation = Scenario::generation();
  if (settingsGeneration_ != generation) {
    settings_ = ServiceSettings::read(*Scenario::section("world"), *Scenario::section("adapter"));
    settingsGeneration_ = generation;
  }
  return settings_;
}

std::int64_t WlanService::scanMs() { return settings().scanMs; }

std::int64_t WlanService::stepMs() { return settings().connectStepMs; }

std::string WlanService::userLocked() { return OsFacts::current().userName; }

// One PHY with both switches on is enough for the interface to count as on; a PHY with software on
// and hardware off does not count.
bool WlanService::radioOn(const Interface& i) const {
  return std::any_of(i.radio.begin(), i.radio.end(),
                     [](const WlanPhyRadio& r) { return r.software == kRadioOn && r.hardware == kRadioOn; });
}

// Replaces the list instead of merging into it, so networks out of reach disappear, and with the
// radio off the list becomes empty. seenAt is handed on by bssList as the time the entries were
// seen.
void WlanService::takeSnapshotLocked(Interface& i) {
  i.seen = radioOn(i) ? RadioReach::get().heard(i.deviceId, World::get().inRange()) : std::vector<AccessPoint>{};
  i.seenAt = fileTimeNow();
}

// ---- Interfaces -------------------------------------------------------------------------

void WlanService::rebuildLocked(bool newRoot) {
  // Callbacks scheduled earlier carry the old number and return without effect. Without this they
  // could act on a rebuilt interface that has the same key.
  ++epoch_;
  interfaces_.clear();
  order_.clear();
  // The next refresh then treats the interfaces it finds as having been there already: it raises
  // no arrival events and starts no automatic connection. A false value also keeps that refresh
  // from leaving early.
  announceArrivals_ = false;
  devicesSeen_ = kNoDevicesSeen;
  // The store reads its files lazily; a machine on another root has other files.
  if (newRoot) ProfileStore::get().reload();
  builtGeneration_ = Scenario::generation();
  built_ = true;
}

// Brings interfaces_ and order_ in line with the scenario, the machine root and the present
// devices. lookupLocked and the other callers run it before they check a client, so the handle is
// tested against the sessions as they are after a possible rebuild. Pointers to an Interface
// obtained earlier may dangle afterwards.
void WlanService::refreshLocked() {
  // Called ahead of the condition so that the short-circuit below cannot skip it.
  const bool sameRoot = root_.stillSame();
  if (!built_ || builtGeneration_ != Scenario::generation() || !sameRoot) {
    // The first build counts as a new root too, so the profile store reloads its files then as
    // well.
    rebuildLocked(!built_ || !sameRoot);
    sessions_.drop();
  }
  // The interfaces follow the present devices: while the devices are as they were at the
  // last look (and the settings with them: a new scenario rebuilds), nothing comes or goes.
  const std::uint64_t devices = Devices::get().changes();
  if (announceArrivals_ && devices == devicesSeen_) return;
  const ServiceSettings& settings = this->settings();
  // Read after the change count: if a device changes in between, devicesSeen_ keeps the older
  // count and the next call looks again.
  std::vector<NetDevice> present = Devices::get().present();
  std::vector<std::string> order;
  // The interfaces found with the machine were there before anyone listened.
  bool notify = announceArrivals_;
  for (const NetDevice& d : present) {
    // Just the devices the scenario lists as wireless interfaces are taken, and of those the ones
    // whose instance id parses as a GUID.
    if (std::none_of(settings.interfaces.begin(), settings.interfaces.end(),
                     [&d](const InterfaceSettings& i) { return i.device == d.id; })) {
      continue;
    }
    auto guid = GuidText::parse(d.netCfgInstanceId);
    if (!guid) continue;
    // Formatting the parsed GUID gives one spelling, whatever the device's own text looks like.
    // The same text is the key for the map, the scheduled steps and the profile store.
    std::string key = GuidText::format(*guid);
    auto it = interfaces_.find(key);
    // The same GUID with another arrival value means the device left and came back between two
    // looks. Its old state, with any connection, must not carry over, so the entry is made anew.
    if (it != interfaces_.end() && it->second.arrival != d.arrival) {
      interfaces_.erase(it);
      it = interfaces_.end();
    }
    if (it == interfaces_.end()) {
      Interface i;
      i.deviceId = d.id;
      i.arrival = d.arrival;
      i.guid = *guid;
      i.guidText = key;
      i.description = widetext::fromUtf8(d.friendlyName ? *d.friendlyName : d.deviceDescription);
      const InterfaceSettings& cfg = settings.of(d.id);
      i.phyTypes.assign(cfg.phyTypes.begin(), cfg.phyTypes.end());
      if (i.phyTypes.empty()) i.phyTypes.assign(std::begin(kDefaultPhyTypes), std::end(kDefaultPhyTypes));
      int sw = cfg.softwareRadioOn ? kRadioOn : kRadioOff;
      int hw = cfg.hardwareRadioOn ? kRadioOn : kRadioOff;
      // A record's index equals its place in phyTypes and in radio; setSoftwareRadio indexes the
      // vector with the number the client passes.
      for (std::size_t n = 0; n < i.phyTypes.size(); ++n) i.radio.push_back({static_cast<DWORD>(n), sw, hw});
      i.state = kStateDisconnected;
      takeSnapshotLocked(i);  // the service's background scan before anyone asks
      if (notify) {
        WlanEvent e;
        e.source = kSourceAcm;
        e.code = kAcmInterfaceArrival;
        e.interfaceGuid = i.guid;
        raise(e);
      }
      // The interface goes into the map before the automatic connect, because autoConnectLocked
      // changes the attempt counter of the object it is given and the scheduled steps look the
      // interface up by key.
      Interface& added = interfaces_.emplace(key, std::move(i)).first->second;
      if (notify) autoConnectLocked(added);
    }
    order.push_back(key);
  }
  for (auto it = interfaces_.begin(); it != interfaces_.end();) {
    // A vanished device goes with a removal event alone. Steps still scheduled for it no longer
    // find its key and do nothing.
    if (std::find(order.begin(), order.end(), it->first) == order.end()) {
      WlanEvent e;
      e.source = kSourceAcm;
      e.code = kAcmInterfaceRemoval;
      e.interfaceGuid = it->second.guid;
      raise(e);
      it = interfaces_.erase(it);
    } else {
      ++it;
    }
  }
  // enumInterfaces lists in this order, which is the order of the present devices and not that of
  // the map.
  order_ = std::move(order);
  announceArrivals_ = true;
  devicesSeen_ = devices;
}

// The pointer refers into the map and holds only under the lock and until the next refresh or
// rebuild.
WlanService::Interface* WlanService::findLocked(const GUID& iface) {
  for (auto& [key, i] : interfaces_) {
    if (i.guid == iface) return &i;
  }
  return nullptr;
}

// A stopped service answers like an unknown handle, so clients of calls that come through here see
// ERROR_INVALID_HANDLE and not a service error.
DWORD WlanService::checkClientLocked(std::uint32_t client) {
  if (!running_ || !sessions_.exists(client)) return ERROR_INVALID_HANDLE;
  return ERROR_SUCCESS;
}

// The common entrance of the calls about one interface: refresh, then the client, then the
// interface. A bad handle is therefore reported ahead of an unknown GUID, and out is written only
// on success.
DWORD WlanService::lookupLocked(std::uint32_t client, const GUID& iface, Interface** out) {
  refreshLocked();
  if (DWORD e = checkClientLocked(client)) return e;
  Interface* i = findLocked(iface);
  if (!i) return ERROR_NOT_FOUND;
  *out = i;
  return ERROR_SUCCESS;
}

// ---- Sessions ---------------------------------------------------------------------------

DWORD WlanService::open(DWORD clientVersion, DWORD* negotiatedVersion, std::uint32_t* client) {
  std::lock_guard lock(mutex_);
  // Tested before the refresh, so opening a session on a stopped service builds no interfaces.
  if (!running_) return ERROR_SERVICE_NOT_ACTIVE;
  if (clientVersion == 0) return ERROR_INVALID_PARAMETER;
  refreshLocked();
  // Version 2 is the highest offered: a client asking for 1 gets 1, and one asking for 5 gets 2.
  if (negotiatedVersion) *negotiatedVersion = std::min<DWORD>(clientVersion, 2);
  *client = sessions_.open();
  return ERROR_SUCCESS;
}

DWORD WlanService::close(std::uint32_t client) {
  // Not under the service's lock: the wait below may wait for a callback that calls in.
  return sessions_.close(client) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

DWORD WlanService::registerNotifications(std::uint32_t client, DWORD sources, bool ignoreDuplicates,
                                         ClientSessions::Sink sink, DWORD* previousSources) {
  std::lock_guard lock(mutex_);
  refreshLocked();
  if (DWORD e = checkClientLocked(client)) return e;
  // close does not take mutex_, so the session can end between the check above and this call; an
  // empty result is then reported as a bad handle.
  auto previous = sessions_.registerSink(client, sources, ignoreDuplicates, std::move(sink));
  if (!previous) return ERROR_INVALID_HANDLE;
  if (previousSources) *previousSources = *previous;
  return ERROR_SUCCESS;
}

// Hands one event to the clock instead of calling the sinks from here, where the caller holds
// mutex_. The callback compares the epoch under the lock and releases it before delivering,
// because a sink may call back into the service. Callers hold the lock, since epoch_ is read here.
void WlanService::raise(const WlanEvent& e, std::int64_t delay) {
  std::uint64_t epoch = epoch_;
  Clock::get().scheduleAfter(delay, [this, e, epoch] {
    {
      std::lock_guard lock(mutex_);
      if (epoch != epoch_) return;
    }
    sessions_.deliver(e);
  });
}

// ---- Interface queries ------------------------------------------------------------------

DWORD WlanService::enumInterfaces(std::uint32_t client, std::vector<WlanInterfaceRecord>* out) {
  // Logged before the client is checked, so refused queries show up in the log as well. The other
  // logged queries do the same.
  queries_.append("enumInterfaces");
  std::lock_guard lock(mutex_);
  refreshLocked();
  if (DWORD e = checkClientLocked(client)) return e;
  out->clear();
  for (const std::string& key : order_) {
    const Interface& i = interfaces_.at(key);
    out->push_back({i.guid, i.description, i.state});
  }
  return ERROR_SUCCESS;
}

DWORD WlanService::capability(std::uint32_t client, const GUID& iface, WlanCapabilityRecord* out) {
  queries_.append("capability");
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  // Failures set by failCapability are used up one per call: with a count of 2, two calls return
  // the set error and the third answers normally.
  if (i->capabilityFailures > 0) {
    --i->capabilityFailures;
    return i->capabilityError;
  }
  *out = WlanCapabilityRecord{};
  out->phyTypes = i->phyTypes;
  return ERROR_SUCCESS;
}

DWORD WlanService::radioState(std::uint32_t client, const GUID& iface, std::vector<WlanPhyRadio>* out) {
  queries_.append("radioState");
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  *out = i->radio;
  return ERROR_SUCCESS;
}

DWORD WlanService::setSoftwareRadio(std::uint32_t client, const GUID& iface, DWORD phyIndex, int state) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  // phyIndex is a position in radio, and kRadioUnknown is refused as a state to set.
  if (phyIndex >= i->radio.size() || (state != kRadioOn && state != kRadioOff)) return ERROR_INVALID_PARAMETER;
  WlanPhyRadio& r = i->radio[phyIndex];
  if (r.software == state) return ERROR_SUCCESS;
  // The event below is raised for each PHY that changes, but the link follows the interface as a
  // whole. With four PHYs on, switching off three raises three events and keeps the connection;
  // the fourth takes it down.
  bool wasOn = radioOn(*i);
  r.software = state;
  WlanEvent e;
  e.source = kSourceMsm;
  e.code = kMsmRadioStateChange;
  e.interfaceGuid = i->guid;
  e.kind = WlanEvent::Kind::Radio;
  e.radio = r;
  raise(e);
  if (wasOn && !radioOn(*i)) {
    // Moved before the disconnect is scheduled, because its steps capture the new number. Steps of
    // an older connect then no longer match, and since they will not clear pending, it is cleared
    // here.
    ++i->attempt;
    i->pending.reset();
    if (i->connection) scheduleDisconnectLocked(*i, kReasonSuccess, 0);
    // The lists become empty at once, without waiting for the next scan.
    i->seen.clear();
  } else if (!wasOn && radioOn(*i)) {
    // The snapshot comes first so the lists are filled again as soon as the radio is on.
    takeSnapshotLocked(*i);
    autoConnectLocked(*i);
  }
  return ERROR_SUCCESS;
}

// One switch for all PHYs of the interface, called without a client session. A PHY already in the
// wanted state raises no event, and the result is false just when the interface is unknown.
bool WlanService::setHardwareRadio(const GUID& iface, bool on) {
  std::lock_guard lock(mutex_);
  refreshLocked();
  Interface* i = findLocked(iface);
  if (!i) return false;
  bool wasOn = radioOn(*i);
  int state = on ? kRadioOn : kRadioOff;
  for (WlanPhyRadio& r : i->radio) {
    if (r.hardware == state) continue;
    r.hardware = state;
    WlanEvent e;
    e.source = kSourceMsm;
    e.code = kMsmRadioStateChange;
    e.interfaceGuid = i->guid;
    e.kind = WlanEvent::Kind::Radio;
    e.radio = r;
    raise(e);
  }
  if (wasOn && !radioOn(*i)) {
    // The same order as in setSoftwareRadio: new attempt, no pending connect, then the disconnect
    // under the new number.
    ++i->attempt;
    i->pending.reset();
    if (i->connection) scheduleDisconnectLocked(*i, kReasonSuccess, 0);
    i->seen.clear();
  } else if (!wasOn && radioOn(*i)) {
    takeSnapshotLocked(*i);
    autoConnectLocked(*i);
  }
  return true;
}

DWORD WlanService::interfaceState(std::uint32_t client, const GUID& iface, int* state) {
  queries_.append("interfaceState");
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  *state = i->state;
  return ERROR_SUCCESS;
}

DWORD WlanService::currentConnection(std::uint32_t client, const GUID& iface, WlanConnectionRecord* out) {
  queries_.append("currentConnection");
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  // An attempt under way does not count: connection is set by its last step. It stays set during
  // the disconnecting state, so a query then still succeeds and reports that state.
  if (!i->connection) return ERROR_INVALID_STATE;
  const Connection& c = *i->connection;
  WlanConnectionRecord r;
  r.state = i->state;
  r.mode = c.mode;
  r.profileName = c.profileName;
  r.ssid = c.plan.ssid;
  r.bssType = c.plan.bssType;
  r.securityEnabled = c.plan.securityEnabled;
  r.oneXEnabled = c.plan.oneX;
  r.authAlgorithm = c.plan.authAlgorithm;
  r.cipherAlgorithm = c.plan.cipherAlgorithm;
  if (c.plan.ap) {
    // The access point's present values are preferred, so signal and rate follow the world; the
    // copy from the time of the connect serves when the access point is gone.
    std::optional<AccessPoint> now = World::get().findByBssid(c.plan.ap->bssid);
    const AccessPoint& ap = now ? *now : *c.plan.ap;
    r.bssid = ap.bssid;
    r.phyType = NetworkLists::phyType(ap);
    r.signalQuality = static_cast<ULONG>(ap.quality());
    r.rxRateKbps = r.txRateKbps = NetworkLists::maxRateKbps(ap);
  } else {
    // A cell the station formed itself has no access point to ask, so its values are fixed and its
    // BSSID is derived from the SSID.
    r.bssid = ownCellBssid(c.plan.ssid);
    r.phyType = kPhyErp;
    r.signalQuality = 100;
    r.rxRateKbps = r.txRateKbps = 54000;
  }
  // A PHY type that is not in the interface's list gets index 0. With the default list kPhyHt
  // gives 3.
  auto it = std::find(i->phyTypes.begin(), i->phyTypes.end(), r.phyType);
  r.phyIndex = it == i->phyTypes.end() ? 0 : static_cast<ULONG>(it - i->phyTypes.begin());
  *out = r;
  return ERROR_SUCCESS;
}

DWORD WlanService::channel(std::uint32_t client, const GUID& iface, ULONG* out) {
  queries_.append("channel");
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  if (!i->connection) return ERROR_INVALID_STATE;
  *out = static_cast<ULONG>(i->connection->plan.ap ? i->connection->plan.ap->channel : kOwnCellChannel);
  return ERROR_SUCCESS;
}

DWORD WlanService::rssi(std::uint32_t client, const GUID& iface, LONG* out) {
  queries_.append("rssi");
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  if (!i->connection) return ERROR_INVALID_STATE;
  // The fixed level of the station's own cell, the same one linkFor gives.
  if (!i->connection->plan.ap) {
    *out = -30;
    return ERROR_SUCCESS;
  }
  std::optional<AccessPoint> now = World::get().findByBssid(i->connection->plan.ap->bssid);
  *out = now ? now->signalDbm : i->connection->plan.ap->signalDbm;
  return ERROR_SUCCESS;
}

// Read from the interfaces as they stand: a driver request must not make the service take
// in device changes (and raise their notifications) on the requester's thread.
std::optional<WlanService::LinkFacts> WlanService::linkFor(const std::string& deviceId) {
  std::lock_guard lock(mutex_);
  for (auto& [key, i] : interfaces_) {
    if (i.deviceId != deviceId || !i.connection) continue;
    const Connection& c = *i.connection;
    LinkFacts facts;
    facts.connectedAt = static_cast<std::int64_t>(i.connectedAt);
    if (c.plan.ap) {
      std::optional<AccessPoint> now = World::get().findByBssid(c.plan.ap->bssid);
      facts.ap = now ? *now : *c.plan.ap;
    } else {
      // These values agree with what currentConnection, channel and rssi report for such a cell,
      // so a change has to be made in all of them.
      facts.ownCell = true;
      facts.ap.ssid = c.plan.ssid;
      facts.ap.bssid = ownCellBssid(c.plan.ssid);
      facts.ap.adhoc = true;
      facts.ap.channel = kOwnCellChannel;
      facts.ap.signalDbm = -30;
    }
    return facts;
  }
  return std::nullopt;
}

void WlanService::driverDisassociated(const std::string& deviceId) {
  std::lock_guard lock(mutex_);
  for (auto& [key, i] : interfaces_) {
    if (i.deviceId != deviceId || !i.connection) continue;
    // The attempt counter moves on, so steps of an older connect do not bring the link back.
    ++i.attempt;
    // Keeps the whole connection, with its mode, profile and plan, so that driverJoinRequested can
    // bring the same link back. connect, autoConnectLocked and disconnect discard it.
    i.droppedByDriver = i.connection;
    scheduleDisconnectLocked(i, kReasonSuccess, 0);
  }
}

void WlanService::driverJoinRequested(const std::string& deviceId, const std::vector<std::uint8_t>& ssid) {
  std::lock_guard lock(mutex_);
  for (auto& [key, i] : interfaces_) {
    if (i.deviceId != deviceId || !i.droppedByDriver) continue;
    // Taken out before the tests below, so the remembered link is good for one join request, even
    // one that is then passed over.
    Connection c = *std::exchange(i.droppedByDriver, std::nullopt);
    // The join is honoured just for the SSID that was dropped, with the radio on, no other attempt
    // under way and a real access point behind it.
    if (i.pending || !c.plan.ap || c.plan.ap->ssid != ssid || !radioOn(i)) continue;
    std::optional<AccessPoint> now = World::get().findByBssid(c.plan.ap->bssid);
    // The access point must still be present and on a channel this radio hears, since the
    // remembered plan already says how the connect ends.
    if (!now || !now->present || !RadioReach::get().hears(i.deviceId, now->channel)) continue;
    // Under the attempt of the driver's disconnect, after its notifications.
    scheduleConnectLocked(i, std::move(c), i.connection ? 2 * stepMs() : 0);
  }
}

DWORD WlanService::bssType(std::uint32_t client, const GUID& iface, int* out) {
  queries_.append("bssType");
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  *out = i->connection ? i->connection->plan.bssType : i->desiredBssType;
  return ERROR_SUCCESS;
}

DWORD WlanService::setBssType(std::uint32_t client, const GUID& iface, int type) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  if (type < kBssInfrastructure || type > kBssAny) return ERROR_INVALID_PARAMETER;
  // Stored without touching a live connection; bssType shows the value once there is no
  // connection.
  i->desiredBssType = type;
  return ERROR_SUCCESS;
}

DWORD WlanService::autoConfig(std::uint32_t client, const GUID& iface, bool* out) {
  queries_.append("autoConfig");
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  *out = i->autoConfig;
  return ERROR_SUCCESS;
}

DWORD WlanService::setAutoConfig(std::uint32_t client, const GUID& iface, bool on) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  i->autoConfig = on;
  return ERROR_SUCCESS;
}

DWORD WlanService::backgroundScan(std::uint32_t client, const GUID& iface, bool* out) {
  queries_.append("backgroundScan");
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  *out = i->backgroundScan;
  return ERROR_SUCCESS;
}

DWORD WlanService::setBackgroundScan(std::uint32_t client, const GUID& iface, bool on) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  i->backgroundScan = on;
  return ERROR_SUCCESS;
}

DWORD WlanService::statistics(std::uint32_t client, const GUID& iface, WlanStatisticsRecord* out) {
  queries_.append("statistics");
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  WlanStatisticsRecord s;
  // Filled in without a connection too; the traffic counters then stay 0.
  s.phyCount = static_cast<DWORD>(i->phyTypes.size());
  if (i->connection) {
    // Traffic of an idle connection: beacons' worth of broadcasts and a trickle of unicast.
    auto seconds = static_cast<ULONGLONG>(std::max<std::int64_t>(
        0, Clock::get().tick() - static_cast<std::int64_t>(i->connectedAt))) / 1000u;
    // Computed from the connected time and not accumulated, so the counters start over with each
    // connection. After 60 seconds they read 184, 312, 250 and 8 in the order below.
    s.multicastReceived = 4 + seconds * 3;
    s.unicastReceived = 12 + seconds * 5;
    s.unicastTransmitted = 10 + seconds * 4;
    s.multicastTransmitted = 2 + seconds / 10;
  }
  *out = s;
  return ERROR_SUCCESS;
}

DWORD WlanService::authCipherPairs(std::uint32_t client, const GUID& iface, bool adhoc,
                                   std::vector<std::pair<DWORD, DWORD>>* out) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  static const std::vector<std::pair<DWORD, DWORD>> kInfrastructure = {
      {kAuthOpen, kCipherNone},      {kAuthOpen, kCipherWep40},      {kAuthOpen, kCipherWep104},
      {kAuthOpen, kCipherWep},       {kAuthSharedKey, kCipherWep40}, {kAuthSharedKey, kCipherWep104},
      {kAuthSharedKey, kCipherWep},  {kAuthWpa, kCipherTkip},        {kAuthWpa, kCipherCcmp},
      {kAuthWpaPsk, kCipherTkip},    {kAuthWpaPsk, kCipherCcmp},     {kAuthRsna, kCipherTkip},
      {kAuthRsna, kCipherCcmp},      {kAuthRsnaPsk, kCipherTkip},    {kAuthRsnaPsk, kCipherCcmp},
  };
  // The WPA2-Personal pair has to stay last, because pop_back below removes it for interfaces that
  // do not support it.
  static const std::vector<std::pair<DWORD, DWORD>> kAdhoc = {
      {kAuthOpen, kCipherNone}, {kAuthOpen, kCipherWep40}, {kAuthOpen, kCipherWep104},
      {kAuthOpen, kCipherWep},  {kAuthRsnaPsk, kCipherCcmp},
  };
  *out = adhoc ? kAdhoc : kInfrastructure;
  if (adhoc && !settings().of(i->deviceId).adhocWpa2Psk) out->pop_back();
  return ERROR_SUCCESS;
}

// ---- Scans and lists --------------------------------------------------------------------

DWORD WlanService::scan(std::uint32_t client, const GUID& iface, const std::optional<Bytes>& ssid) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  // 32 bytes is the longest SSID that 802.11 allows.
  if (ssid && ssid->size() > 32) return ERROR_INVALID_PARAMETER;
  if (!radioOn(*i)) return kPowerStateInvalid;
  // The callback gets the key and not the pointer, as the interface may be gone or replaced by the
  // time the scan ends.
  std::string key = i->guidText;
  GUID guid = i->guid;
  std::optional<DWORD> failure;
  // An injected failure is claimed when the scan is requested, so of two overlapping scans with
  // one failure queued, the first requested is the one that fails.
  if (!i->scanFailures.empty()) {
    failure = i->scanFailures.front();
    i->scanFailures.erase(i->scanFailures.begin());
  }
  std::uint64_t epoch = epoch_;
  // The scan runs in the background; its end is announced from the service's thread.
  Clock::get().scheduleAfter(scanMs(), [this, key, guid, failure, epoch] {
    WlanEvent e;
    e.source = kSourceAcm;
    e.interfaceGuid = guid;
    {
      std::lock_guard lock(mutex_);
      if (epoch != epoch_) return;
      auto it = interfaces_.find(key);
      if (it == interfaces_.end()) return;
      // The radio is tested again because it may have been switched off while the scan ran;
      // without an injected reason that gives kReasonScanCallFail.
      if (failure || !radioOn(it->second)) {
        e.code = kAcmScanFail;
        e.kind = WlanEvent::Kind::Reason;
        e.reason = failure.value_or(kReasonScanCallFail);
      } else {
        // The list is replaced only when a scan succeeds; a failed one leaves the earlier result
        // in place.
        takeSnapshotLocked(it->second);
        e.code = kAcmScanComplete;
      }
    }
    // Delivered directly, as this already runs from the clock with the lock released.
    sessions_.deliver(e);
  });
  return ERROR_SUCCESS;
}

DWORD WlanService::availableNetworks(std::uint32_t client, const GUID& iface, DWORD flags,
                                     std::vector<WlanNetworkRecord>* out) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  // Any bit above the two lowest is refused, so 0x4 gives ERROR_INVALID_PARAMETER.
  if (flags & ~DWORD{0x3}) return ERROR_INVALID_PARAMETER;
  std::vector<StoredProfile> profiles = ProfileStore::get().list(i->guidText, userLocked());
  std::optional<NetworkLists::Connected> connected;
  if (i->connection) {
    connected = NetworkLists::Connected{i->connection->plan.ssid, i->connection->plan.bssType,
                                        i->connection->profileName};
  }
  *out = NetworkLists::available(i->seen, profiles, connected, flags);
  return ERROR_SUCCESS;
}

DWORD WlanService::bssList(std::uint32_t client, const GUID& iface, const std::optional<Bytes>& ssid,
                           int type, bool securityEnabled, std::vector<WlanBssRecord>* out) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  // Type and security are filters that go with an SSID. Without one they are neither checked nor
  // applied, and the whole list is returned.
  if (ssid && (ssid->size() > 32 || type < kBssInfrastructure || type > kBssAny)) return ERROR_INVALID_PARAMETER;
  out->clear();
  std::int64_t tick = Clock::get().tick();
  for (const AccessPoint& ap : i->seen) {
    if (ssid) {
      // A hidden access point is compared as having an empty SSID: asking for its real name does
      // not find it, while asking for an empty SSID does.
      Bytes visible = ap.hidden ? Bytes{} : ap.ssid;
      int apType = ap.adhoc ? kBssIndependent : kBssInfrastructure;
      if (visible != *ssid) continue;
      if (type != kBssAny && apType != type) continue;
      if (ap.security.privacy() != securityEnabled) continue;
    }
    WlanBssRecord b = NetworkLists::bss(ap, i->phyTypes, i->seenAt, tick);
    b.elements = ElementBuilder::build(ap);
    out->push_back(std::move(b));
  }
  return ERROR_SUCCESS;
}

// ---- Connections ------------------------------------------------------------------------

WlanEvent WlanService::connectionEvent(const Interface& i, DWORD source, DWORD code, const Connection& c,
                                       DWORD reason) const {
  // Builds the events of connects and disconnects from the Connection the step captured, not from
  // the interface, which may already have dropped it. The source decides the kind: MSM events are
  // Msm, the others Connection.
  WlanEvent e;
  e.source = source;
  e.code = code;
  e.interfaceGuid = i.guid;
  e.kind = source == kSourceMsm ? WlanEvent::Kind::Msm : WlanEvent::Kind::Connection;
  e.reason = reason;
  e.mode = c.mode;
  e.profileName = c.profileName;
  e.ssid = c.plan.ssid;
  e.bssType = c.plan.bssType;
  e.securityEnabled = c.plan.securityEnabled;
  e.flags = c.flags;
  e.peer = c.plan.ap ? c.plan.ap->bssid : ownCellBssid(c.plan.ssid);
  return e;
}

// Steps of an attempt run at their time only while the attempt is still the interface's
// latest; a newer connect, a disconnect or a lost radio makes the older steps do nothing.
void WlanService::scheduleDisconnectLocked(Interface& i, DWORD reason, std::int64_t at) {
  // Plays a disconnect as two steps, at and one step time later. The interface must have a
  // connection. A caller that wants to cancel older steps moves the attempt counter before
  // calling, as the number is captured here.
  std::string key = i.guidText;
  std::uint64_t attempt = i.attempt;
  std::uint64_t epoch = epoch_;
  // Copied because the second step clears the interface's connection and its events still need the
  // names.
  Connection c = *i.connection;
  // Wraps one step. At its time it finds the interface by key, gives up if the epoch or the
  // attempt has moved on, changes the state under the lock, and delivers the events in order after
  // releasing it.
  auto step = [this, key, attempt, epoch](std::int64_t delay, std::function<std::vector<WlanEvent>(Interface&)> fn) {
    Clock::get().scheduleAfter(delay, [this, key, attempt, epoch, fn] {
      std::vector<WlanEvent> events;
      {
        std::lock_guard lock(mutex_);
        if (epoch != epoch_) return;
        auto it = interfaces_.find(key);
        if (it == interfaces_.end() || it->second.attempt != attempt) return;
        events = fn(it->second);
      }
      for (const WlanEvent& e : events) sessions_.deliver(e);
    });
  };
  std::int64_t s = stepMs();
  step(at, [this, c, reason](Interface& i) {
    i.state = kStateDisconnecting;
    return std::vector<WlanEvent>{connectionEvent(i, kSourceAcm, kAcmDisconnecting, c, reason)};
  });
  step(at + s, [this, c, reason](Interface& i) {
    i.state = kStateDisconnected;
    // Cleared in the same locked step that sets the state, so no query sees a disconnected
    // interface that still has a connection.
    i.connection.reset();
    return std::vector<WlanEvent>{connectionEvent(i, kSourceMsm, kMsmDisassociating, c, reason),
                                  connectionEvent(i, kSourceMsm, kMsmDisconnected, c, reason),
                                  connectionEvent(i, kSourceAcm, kAcmDisconnected, c, reason)};
  });
}

// Plays out an attempt whose end the plan has already settled; nothing is decided again on the
// way. With 100 ms steps and at 0, the start comes at 0, associating at 100, associated at 200,
// authenticating at 300 and connected at 400. The attempt number is the interface's present one,
// so callers move it beforehand if older steps are to stop.
void WlanService::scheduleConnectLocked(Interface& i, Connection c, std::int64_t at) {
  std::string key = i.guidText;
  std::uint64_t attempt = i.attempt;
  std::uint64_t epoch = epoch_;
  auto step = [this, key, attempt, epoch](std::int64_t delay, std::function<std::vector<WlanEvent>(Interface&)> fn) {
    Clock::get().scheduleAfter(delay, [this, key, attempt, epoch, fn] {
      std::vector<WlanEvent> events;
      {
        std::lock_guard lock(mutex_);
        if (epoch != epoch_) return;
        auto it = interfaces_.find(key);
        if (it == interfaces_.end() || it->second.attempt != attempt) return;
        events = fn(it->second);
      }
      for (const WlanEvent& e : events) sessions_.deliver(e);
    });
  };
  std::int64_t s = stepMs();
  using Outcome = ConnectPlan::Outcome;
  DWORD reason = c.plan.reason;
  step(at, [this, c](Interface& i) {
    // pending is set when the attempt starts and not when it is scheduled, so an earlier
    // disconnect can run its steps first.
    i.pending = c;
    i.state = kStateAssociating;
    return std::vector<WlanEvent>{connectionEvent(i, kSourceAcm, kAcmConnectionStart, c, 0)};
  });
  // This outcome ends after one step, without MSM events: a failure of the attempt followed by the
  // completion, both carrying the plan's reason.
  if (c.plan.outcome == Outcome::NoAssociation) {
    step(at + s, [this, c, reason](Interface& i) {
      i.pending.reset();
      i.state = kStateDisconnected;
      return std::vector<WlanEvent>{connectionEvent(i, kSourceAcm, kAcmConnectionAttemptFail, c, reason),
                                    connectionEvent(i, kSourceAcm, kAcmConnectionComplete, c, reason)};
    });
    return;
  }
  step(at + s, [this, c](Interface& i) {
    return std::vector<WlanEvent>{connectionEvent(i, kSourceMsm, kMsmAssociating, c, 0)};
  });
  step(at + 2 * s, [this, c](Interface& i) {
    return std::vector<WlanEvent>{connectionEvent(i, kSourceMsm, kMsmAssociated, c, 0)};
  });
  step(at + 3 * s, [this, c](Interface& i) {
    i.state = kStateAuthenticating;
    return std::vector<WlanEvent>{connectionEvent(i, kSourceMsm, kMsmAuthenticating, c, 0)};
  });
  // A key failure goes through association and authentication first and fails at the moment a good
  // key would have connected.
  if (c.plan.outcome == Outcome::KeyFailure) {
    step(at + 4 * s, [this, c, reason](Interface& i) {
      i.pending.reset();
      i.state = kStateDisconnected;
      return std::vector<WlanEvent>{connectionEvent(i, kSourceMsm, kMsmDisconnected, c, reason),
                                    connectionEvent(i, kSourceAcm, kAcmConnectionAttemptFail, c, reason),
                                    connectionEvent(i, kSourceAcm, kAcmConnectionComplete, c, reason)};
    });
    return;
  }
  step(at + 4 * s, [this, c](Interface& i) {
    // The attempt becomes the connection in one locked step, so a query sees either the one or the
    // other.
    i.pending.reset();
    i.connection = c;
    i.connectedAt = static_cast<std::uint64_t>(Clock::get().tick());
    // A newly formed ad hoc cell gets its own state and an extra event, placed between the MSM
    // connected event and the completion that closes the sequence.
    i.state = c.plan.outcome == Outcome::FormAdhoc ? kStateAdHocFormed : kStateConnected;
    std::vector<WlanEvent> events{connectionEvent(i, kSourceMsm, kMsmConnected, c, 0)};
    if (c.plan.outcome == Outcome::FormAdhoc) {
      WlanEvent formed;
      formed.source = kSourceAcm;
      formed.code = kAcmAdhocNetworkStateChange;
      formed.interfaceGuid = i.guid;
      events.push_back(formed);
    }
    events.push_back(connectionEvent(i, kSourceAcm, kAcmConnectionComplete, c, 0));
    return events;
  });
}

DWORD WlanService::connect(std::uint32_t client, const GUID& iface, const WlanConnectRequest& request) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  if (!radioOn(*i)) return kPowerStateInvalid;
  std::string user = userLocked();
  std::optional<StoredProfile> stored;
  std::optional<ParsedProfile> parsed;
  std::optional<EapUserCredentials> credentials;
  Connection c;
  c.mode = request.mode;
  c.flags = request.flags;
  switch (request.mode) {
    case kModeProfile: {
      StoredProfile p;
      // An unknown profile name ends the request with the store's own error, before anything on
      // the interface has changed.
      if (DWORD e = ProfileStore::get().get(i->guidText, user, request.profile, &p)) return e;
      stored = std::move(p);
      break;
    }
    case kModeTemporaryProfile: {
      ProfileParse result = ProfileStore::parse(request.profile);
      if (result.error || !result.profile) return ERROR_BAD_PROFILE;
      parsed = std::move(result.profile);
      break;
    }
    case kModeDiscoverySecure:
    case kModeDiscoveryUnsecure: {
      // A discovery connect to a network the user has a profile for uses that profile's
      // security, as the service's own connection logic would.
      for (StoredProfile& p : ProfileStore::get().list(i->guidText, user)) {
        int type = p.parsed.connectionType == "IBSS" ? kBssIndependent : kBssInfrastructure;
        if (request.ssid && p.parsed.ssid == *request.ssid && type == request.bssType) {
          stored = std::move(p);
          break;
        }
      }
      break;
    }
    default:
      // kModeAuto ends here as well: such connections are started by autoConnectLocked and cannot
      // be requested by a client.
      return ERROR_INVALID_PARAMETER;
  }
  // A stored profile brings its saved EAP user data along. A temporary one has none, and a
  // discovery connect without a matching profile reaches the planner with neither.
  if (stored) {
    parsed = stored->parsed;
    credentials = stored->eapUserData;
    c.profileName = stored->name;
  } else if (parsed) {
    c.profileName = parsed->name;
  }
  if (parsed) {
    int type = parsed->connectionType == "IBSS" ? kBssIndependent : kBssInfrastructure;
    // The requested BSS type has to agree with the profile's, unless the request leaves it open
    // with kBssAny.
    if (request.bssType != kBssAny && request.bssType != type) return ERROR_INVALID_PARAMETER;
  }
  // Only what the radio can tune to under its region and mode is there to join.
  c.plan = ConnectPlanner::plan(parsed ? &*parsed : nullptr, credentials, request,
                                RadioReach::get().heard(i->deviceId, *World::get().inRangeNow()));
  // Every refusal has returned by now, so a rejected request leaves the current link and any
  // attempt under way alone.
  ++i->attempt;
  i->droppedByDriver.reset();
  std::int64_t at = 0;
  if (i->connection) {
    // The old link is taken down first, under the same attempt number as the new connect. With 100
    // ms steps it is disconnecting at 0 and disconnected at 100; the new attempt starts at 200 and
    // connects at 600.
    scheduleDisconnectLocked(*i, kReasonSuccess, 0);
    at = 2 * stepMs();
  }
  scheduleConnectLocked(*i, std::move(c), at);
  return ERROR_SUCCESS;
}

// Starts a connection by the service itself, after an arrival or when the radio comes on. It does
// nothing while a connection or an attempt exists, so it cannot displace a link a client asked
// for.
void WlanService::autoConnectLocked(Interface& i) {
  if (!running_ || !radioOn(i) || i.connection || i.pending) return;
  // Asks the world as it is now instead of using the list of the last scan.
  const std::vector<AccessPoint> heard = RadioReach::get().heard(i.deviceId, *World::get().inRangeNow());
  // The store's order decides: the first "auto" profile with an access point in reach is taken.
  for (StoredProfile& p : ProfileStore::get().list(i.guidText, userLocked())) {
    if (p.parsed.connectionMode != "auto") continue;
    WlanConnectRequest request;
    request.mode = kModeAuto;
    request.profile = p.name;
    Connection c;
    c.mode = kModeAuto;
    c.profileName = p.name;
    c.plan = ConnectPlanner::plan(&p.parsed, p.eapUserData, request, heard);
    // A profile whose network is not there is passed over; the first one that is gets one
    // attempt, whatever comes of it.
    if (!c.plan.ap) continue;
    ++i.attempt;
    i.droppedByDriver.reset();
    // Begins one step later, so with 100 ms steps the connection start follows the event that led
    // here by 100 ms.
    scheduleConnectLocked(i, std::move(c), stepMs());
    return;
  }
}

DWORD WlanService::disconnect(std::uint32_t client, const GUID& iface) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  // Cancels the remaining steps of an earlier connect or disconnect; the disconnect scheduled
  // below runs under the new number.
  ++i->attempt;
  i->droppedByDriver.reset();
  // No link exists yet, so there is nothing to take down in steps: the state changes at once and a
  // single disconnected event is raised. With neither an attempt nor a connection the call still
  // succeeds.
  if (i->pending && !i->connection) {
    // An attempt under way ends where it is.
    Connection c = *i->pending;
    i->pending.reset();
    i->state = kStateDisconnected;
    raise(connectionEvent(*i, kSourceAcm, kAcmDisconnected, c, kReasonSuccess));
  }
  i->pending.reset();
  if (i->connection) scheduleDisconnectLocked(*i, kReasonSuccess, 0);
  return ERROR_SUCCESS;
}

void WlanService::onWorldChanged() {
  std::lock_guard lock(mutex_);
  if (!built_ || !running_) return;
  for (auto& [key, i] : interfaces_) {
    // A cell of the station's own has no counterpart in the world that could vanish or change its
    // signal.
    if (!i.connection || !i.connection->plan.ap) continue;
    // A disconnect already running keeps its steps and its reason; starting another would move the
    // attempt counter and cancel it.
    if (i.state == kStateDisconnecting) continue;
    std::optional<AccessPoint> now = World::get().findByBssid(i.connection->plan.ap->bssid);
    // Losing the access point ends the link with kReasonNetworkNotAvailable, unlike the
    // disconnects that were asked for, which carry kReasonSuccess.
    if (!now || !now->present) {
      ++i.attempt;
      i.pending.reset();
      scheduleDisconnectLocked(i, kReasonNetworkNotAvailable, 0);
      continue;
    }
    // Compared by quality, so a change in dBm that leaves the quality the same raises nothing. The
    // stored copy is updated so the next comparison is with the last announced value.
    if (now->quality() != i.connection->plan.ap->quality()) {
      i.connection->plan.ap->signalDbm = now->signalDbm;
      i.connection->plan.ap->linkQuality = now->linkQuality;
      WlanEvent e;
      e.source = kSourceMsm;
      e.code = kMsmSignalQualityChange;
      e.interfaceGuid = i.guid;
      e.kind = WlanEvent::Kind::Signal;
      e.signalQuality = static_cast<ULONG>(now->quality());
      raise(e);
    }
  }
}

// ---- Profiles ---------------------------------------------------------------------------

DWORD WlanService::profileChanged(const Interface& i, DWORD result) {
  // Passes the store's result through and announces a change only on success, so callers can wrap
  // the store operation in their return statement.
  if (result == ERROR_SUCCESS) {
    WlanEvent e;
    e.source = kSourceAcm;
    e.code = kAcmProfileChange;
    e.interfaceGuid = i.guid;
    raise(e);
  }
  return result;
}

DWORD WlanService::setProfile(std::uint32_t client, const GUID& iface, bool allUsers, const std::wstring& xml,
                              bool overwrite, DWORD* reasonCode) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  // The store is addressed by the interface's GUID text and the current user; allUsers is handed
  // on for the store to apply.
  return profileChanged(*i, ProfileStore::get().set(i->guidText, userLocked(), allUsers, xml, overwrite, reasonCode));
}

DWORD WlanService::getProfile(std::uint32_t client, const GUID& iface, const std::wstring& name, StoredProfile* out) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  return ProfileStore::get().get(i->guidText, userLocked(), name, out);
}

DWORD WlanService::listProfiles(std::uint32_t client, const GUID& iface, std::vector<StoredProfile>* out) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  *out = ProfileStore::get().list(i->guidText, userLocked());
  return ERROR_SUCCESS;
}

DWORD WlanService::deleteProfile(std::uint32_t client, const GUID& iface, const std::wstring& name) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  return profileChanged(*i, ProfileStore::get().remove(i->guidText, userLocked(), name));
}

DWORD WlanService::setProfileList(std::uint32_t client, const GUID& iface, const std::vector<std::wstring>& names) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  return profileChanged(*i, ProfileStore::get().setList(i->guidText, userLocked(), names));
}

DWORD WlanService::setProfilePosition(std::uint32_t client, const GUID& iface, const std::wstring& name,
                                      DWORD position) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  return profileChanged(*i, ProfileStore::get().setPosition(i->guidText, userLocked(), name, position));
}

DWORD WlanService::setEapUserData(std::uint32_t client, const GUID& iface, const std::wstring& name, bool allUsers,
                                  const std::wstring& xml) {
  std::lock_guard lock(mutex_);
  Interface* i = nullptr;
  if (DWORD e = lookupLocked(client, iface, &i)) return e;
  // Returned without profileChanged: new credentials raise no profile change event.
  return ProfileStore::get().setEapUserData(i->guidText, userLocked(), name, allUsers, xml);
}

// ---- The machine ------------------------------------------------------------------------

void WlanService::stop() {
  {
    std::lock_guard lock(mutex_);
    running_ = false;
    // Callbacks still waiting in the clock see another epoch and do nothing, so no event of the
    // stopped service is delivered later.
    ++epoch_;
    interfaces_.clear();
    order_.clear();
    // Forces a full look at the devices after start. announceArrivals_ keeps its value, so if it
    // was true and no rebuild intervenes, the devices then found count as arrivals and may connect
    // automatically.
    devicesSeen_ = kNoDevicesSeen;
  }
  // Done after releasing the lock, as in close: a sink that is running may need mutex_ to finish.
  sessions_.clear();
}

void WlanService::start() {
  std::lock_guard lock(mutex_);
  // Builds nothing by itself; the interfaces come back with the next call that refreshes them.
  running_ = true;
}

bool WlanService::running() {
  std::lock_guard lock(mutex_);
  return running_;
}

void WlanService::failCapability(const GUID& iface, int count, DWORD error) {
  std::lock_guard lock(mutex_);
  refreshLocked();
  // The refresh above makes this work before any client has connected. An unknown interface is
  // ignored.
  if (Interface* i = findLocked(iface)) {
    i->capabilityFailures = count;
    i->capabilityError = error;
  }
}

void WlanService::failScans(const GUID& iface, int count, DWORD reason) {
  std::lock_guard lock(mutex_);
  refreshLocked();
  // Replaces whatever failures were still queued. A count of 0 or below leaves none, so it also
  // serves to clear them.
  if (Interface* i = findLocked(iface)) i->scanFailures.assign(static_cast<std::size_t>(std::max(count, 0)), reason);
}

void WlanService::reset() {
  {
    std::lock_guard lock(mutex_);
    running_ = true;
    built_ = false;
    root_.stillSame();
    // Told that the root is new, so the profile store reloads whether or not it moved, and
    // callbacks from before the reset lose their epoch.
    rebuildLocked(true);
  }
  // The sessions are cleared outside the lock for the same reason as in stop.
  sessions_.clear();
  queries_.clear();
}

}  // namespace sim

/*
 * Holds the live copy of the scenario's networks behind one mutex. Queries and edits lock it and
 * call refreshLocked() first, which rereads the scenario when its generation has moved on. Edits
 * change networks_ in place, drop the cached inRange_ list, release the lock and then run the
 * listeners through changed(). Timeline events and the end of a button press arrive later through
 * Clock and do nothing once another scenario is loaded.
 */
#include "sim/world/World.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "sim/core/Clock.h"
#include "sim/core/Scenario.h"
#include "sim/world/WorldReader.h"

namespace sim {

World& World::get() {
  static World world;
  return world;
}

// The caller must hold mutex_. A reread replaces the whole list, so presence, signal and WPS
// changes made since the last build are lost, and pointers obtained earlier from findLocked()
// dangle.
void World::refreshLocked() {
  if (built_ && builtGeneration_ == Scenario::generation()) return;
  errors_.clear();
  networks_ = WorldReader::read(*Scenario::section("world"), &errors_);
  inRange_.reset();
  builtGeneration_ = Scenario::generation();
  built_ = true;
}

AccessPoint* World::findLocked(std::string_view id) {
  for (AccessPoint& ap : networks_) {
    if (ap.id == id) return &ap;
  }
  return nullptr;
}

std::vector<AccessPoint> World::all() {
  std::lock_guard lock(mutex_);
  refreshLocked();
  return networks_;
}

std::vector<AccessPoint> World::inRange() { return *inRangeNow(); }

// A change drops the pointer instead of editing the vector, so a caller still holding an old list
// keeps an unchanged snapshot, and the next query builds a new one.
std::shared_ptr<const std::vector<AccessPoint>> World::inRangeNow() {
  std::lock_guard lock(mutex_);
  refreshLocked();
  if (!inRange_) {
    auto out = std::make_shared<std::vector<AccessPoint>>();
    for (const AccessPoint& ap : networks_) {
      if (ap.present) out->push_back(ap);
    }
    inRange_ = std::move(out);
  }
  return inRange_;
}

std::optional<AccessPoint> World::find(std::string_view id) {
  std::lock_guard lock(mutex_);
  refreshLocked();
  if (AccessPoint* ap = findLocked(id)) return *ap;
  return std::nullopt;
}

std::optional<AccessPoint> World::findByBssid(const MacAddress& bssid) {
  std::lock_guard lock(mutex_);
  refreshLocked();
  for (const AccessPoint& ap : networks_) {
    if (ap.bssid == bssid) return ap;
  }
  return std::nullopt;
}

// Must be called with mutex_ released: it is not recursive and is taken here. Copying the
// listeners first lets one of them query the world, or subscribe and unsubscribe, without a
// deadlock or a disturbed loop.
void World::changed() {
  std::vector<Listener> copy;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, l] : listeners_) copy.push_back(l);
  }
  for (auto& l : copy) l();
}

bool World::setPresent(std::string_view id, bool present) {
  {
    std::lock_guard lock(mutex_);
    refreshLocked();
    AccessPoint* ap = findLocked(id);
    if (!ap || ap->present == present) return false;
    ap->present = present;
    inRange_.reset();
  }
  changed();
  return true;
}

bool World::setSignal(std::string_view id, int dbm, int quality) {
  {
    std::lock_guard lock(mutex_);
    refreshLocked();
    AccessPoint* ap = findLocked(id);
    if (!ap || (ap->signalDbm == dbm && ap->linkQuality == quality)) return false;
    ap->signalDbm = dbm;
    ap->linkQuality = quality;
    inRange_.reset();
  }
  changed();
  return true;
}

bool World::pressWpsButton(std::string_view id) {
  // The timer outlives this call, so it needs its own copy of the text the view points to.
  std::string name(id);
  {
    std::lock_guard lock(mutex_);
    refreshLocked();
    AccessPoint* ap = findLocked(id);
    if (!ap || !ap->wps || !ap->wps->pushButton) return false;
    ap->wps->selectedRegistrar = true;
    ap->wps->devicePasswordId = 0x0004;  // push button
    ap->wps->selectedRegistrarConfigMethods = 0x0080;
    inRange_.reset();
  }
  std::uint64_t generation = Scenario::generation();
  Clock::get().scheduleAfter(kWpsWalkTimeMs, [this, name, generation] {
    {
      std::lock_guard lock(mutex_);
      // Compares with the generation networks_ was built from, without refreshing: a timer from an
      // earlier scenario must not close the registrar of a new AP with the same id.
      if (builtGeneration_ != generation) return;
      AccessPoint* ap = findLocked(name);
      if (!ap || !ap->wps) return;
      ap->wps->selectedRegistrar = false;
      ap->wps->devicePasswordId = 0;
      inRange_.reset();
    }
    changed();
  });
  changed();
  return true;
}

bool World::enterWpsPin(std::string_view id, const std::string& pin) {
  {
    std::lock_guard lock(mutex_);
    refreshLocked();
    AccessPoint* ap = findLocked(id);
    if (!ap || !ap->wps) return false;
    ap->wps->registrarPin = pin;
    ap->wps->selectedRegistrar = true;
    ap->wps->devicePasswordId = 0x0000;  // PIN
    ap->wps->selectedRegistrarConfigMethods = 0x0008;
    inRange_.reset();
  }
  changed();
  return true;
}

bool World::adoptWpsCredential(const MacAddress& bssid, const ApWpsCredential& credential) {
  {
    std::lock_guard lock(mutex_);
    refreshLocked();
    AccessPoint* ap = nullptr;
    for (AccessPoint& a : networks_) {
      if (a.bssid == bssid) ap = &a;
    }
    if (!ap || !ap->wps) return false;
    ap->ssid = Bytes(credential.ssid.begin(), credential.ssid.begin() + std::min<std::size_t>(credential.ssid.size(), 32));
    ap->hidden = false;
    ApSecurity sec;
    const std::uint32_t auth = credential.authType;
    // Each mask joins a personal and an enterprise bit. An authType of 0x22 sets wpa (0x02) and
    // wpa2 (0x20) and, through the 0x22 test below, Personal; 0x10 alone gives WPA2 Enterprise.
    const bool wpa = (auth & 0x0A) != 0, wpa2 = (auth & 0x30) != 0;
    if (wpa || wpa2) {
      sec.auth = (auth & 0x22) != 0 ? ApAuth::Personal : ApAuth::Enterprise;
      sec.wpa = wpa;
      sec.wpa2 = wpa2;
      sec.tkip = (credential.encrType & 0x04) != 0;
      sec.ccmp = (credential.encrType & 0x08) != 0 || !sec.tkip;
      Bytes psk;
      // A passphrase has at most 63 characters, so 64 hex digits are taken as the key itself;
      // other text is kept as the passphrase.
      if (credential.key.size() == 64 && WorldReader::parseHex(credential.key, psk)) {
        sec.psk = psk;
      } else {
        sec.passphrase = credential.key;
      }
    } else if (credential.encrType == 0x02) {
      sec.auth = (auth & 0x04) != 0 ? ApAuth::SharedKey : ApAuth::Open;
      sec.wep = true;
      sec.wepKeyIndex = static_cast<int>(credential.keyIndex & 3);
      Bytes key;
      if ((credential.key.size() == 10 || credential.key.size() == 26) && WorldReader::parseHex(credential.key, key)) {
        sec.wepKeys[static_cast<std::size_t>(sec.wepKeyIndex)] = key;
      } else {
        sec.wepKeys[static_cast<std::size_t>(sec.wepKeyIndex)] = Bytes(credential.key.begin(), credential.key.end());
      }
    }
    ap->security = sec;
    // The privacy bit must agree with the new security while the other bits stay: 0x0421 becomes
    // 0x0431 when secured and stays 0x0421 when open.
    ap->capability = static_cast<std::uint16_t>(sec.privacy() ? (ap->capability | 0x0010) : (ap->capability & ~0x0010));
    ap->wps->state = 2;  // configured
    ap->wps->credentials.clear();
    ap->wps->selectedRegistrar = false;
    ap->wps->devicePasswordId = 0;
    inRange_.reset();
  }
  changed();
  return true;
}

void World::rebuild() {
  {
    std::lock_guard lock(mutex_);
    // Forces the read even when the generation is the same, which puts edited networks back to
    // what the scenario says.
    built_ = false;
    refreshLocked();
  }
  changed();
}

std::vector<std::string> World::errors() {
  std::lock_guard lock(mutex_);
  refreshLocked();
  return errors_;
}

// Delays count from this call, so it belongs at the machine's start. Entries without an integer
// "at", an AP or an event known here are passed over and not counted; a signal event without
// "quality" passes -1.
int World::scheduleTimeline() {
  ScenarioSection section = Scenario::section("timeline");
  const nlohmann::json& timeline = *section;
  if (!timeline.is_array()) return 0;
  std::uint64_t generation = Scenario::generation();
  int scheduled = 0;
  for (const nlohmann::json& e : timeline) {
    if (!e.is_object() || !e.contains("at") || !e["at"].is_number_integer()) continue;
    auto textOf = [&e](const char* key) {
      auto it = e.find(key);
      return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string event = textOf("event");
    std::string ap = textOf("ap");
    if (ap.empty()) continue;
    std::function<void()> action;
    if (event == "apAppears") {
      action = [this, ap] { setPresent(ap, true); };
    } else if (event == "apDisappears") {
      action = [this, ap] { setPresent(ap, false); };
    } else if (event == "signal" && e.contains("value") && e["value"].is_number_integer()) {
      int dbm = e["value"].get<int>();
      int quality = e.contains("quality") && e["quality"].is_number_integer() ? e["quality"].get<int>() : -1;
      action = [this, ap, dbm, quality] { setSignal(ap, dbm, quality); };
    } else if (event == "apWpsButton") {
      action = [this, ap] { pressWpsButton(ap); };
    } else if (event == "apWpsPin") {
      std::string pin = textOf("pin");
      action = [this, ap, pin] { enterWpsPin(ap, pin); };
    } else {
      continue;  // events of other parts of the machine
    }
    Millis at = e["at"].get<Millis>();
    Clock::get().scheduleAfter(at, [generation, action] {
      // A timeline belongs to the scenario that scheduled it.
      if (Scenario::generation() == generation) action();
    });
    ++scheduled;
  }
  return scheduled;
}

// Ids count up from 1 and are not reused, so unsubscribing twice cannot remove a later listener.
int World::subscribe(Listener listener) {
  std::lock_guard lock(mutex_);
  int id = nextListener_++;
  listeners_[id] = std::move(listener);
  return id;
}

void World::unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

}  // namespace sim

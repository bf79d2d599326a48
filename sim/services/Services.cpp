/*
 * Keeps a table of services built from the scenario and answers lookups and state changes against
 * it. Each lookup, change or log read takes the mutex and then goes through the refresh step,
 * which rebuilds the table once the scenario's generation has moved on. Changes made here, and the
 * log of them, therefore last only until the next generation.
 */
#include "sim/services/Services.h"

#include <strings.h>

#include "sim/core/Scenario.h"

namespace sim {

namespace {
// The platform's codes for the refusals a caller can meet.
constexpr std::uint32_t kServiceDoesNotExist = 1060;
constexpr std::uint32_t kServiceNotActive = 1062;
constexpr std::uint32_t kServiceAlreadyRunning = 1056;
constexpr std::uint32_t kServiceDisabled = 1058;
}  // namespace

Services& Services::get() {
  static Services s;
  return s;
}

// Needs mutex_ held. loaded_ forces the first load even when the scenario's generation is 0, the
// value generation_ starts with.
void Services::refreshLocked() {
  const std::uint64_t generation = Scenario::generation();
  if (loaded_ && generation == generation_) return;
  loaded_ = true;
  generation_ = generation;
  services_.clear();
  log_.clear();
  const ScenarioSection list = Scenario::section("services");
  // The table and log are already cleared, so a section that is not an array leaves both empty
  // until the generation changes.
  if (!list->is_array()) return;
  for (const nlohmann::json& s : *list) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
    ServiceFacts facts;
    facts.name = s["name"].get<std::string>();
    facts.running = s.value("state", std::string("running")) != "stopped";
    if (s.contains("startType") && s["startType"].is_number_integer()) {
      facts.startType = s["startType"].get<std::uint32_t>();
    }
    services_.push_back(facts);
  }
}

// The pointer goes into services_, so it is good only while the lock is held and no refresh
// follows. Of duplicate names the first wins.
ServiceFacts* Services::findLocked(std::string_view name) {
  refreshLocked();
  for (ServiceFacts& s : services_) {
    if (s.name.size() == name.size() && strncasecmp(s.name.c_str(), name.data(), name.size()) == 0) return &s;
  }
  return nullptr;
}

std::optional<ServiceFacts> Services::find(std::string_view name) {
  std::lock_guard lock(mutex_);
  ServiceFacts* s = findLocked(name);
  if (!s) return std::nullopt;
  return *s;
}

bool Services::stop(std::string_view name, std::uint32_t* error) {
  std::lock_guard lock(mutex_);
  ServiceFacts* s = findLocked(name);
  if (!s || !s->running) {
    if (error) *error = s ? kServiceNotActive : kServiceDoesNotExist;
    return false;
  }
  s->running = false;
  log_.push_back({Clock::get().tick(), s->name, "stop"});
  return true;
}

bool Services::start(std::string_view name, std::uint32_t* error) {
  std::lock_guard lock(mutex_);
  ServiceFacts* s = findLocked(name);
  if (!s || s->running || s->startType == 4) {
    // A service that is both running and disabled reports already running.
    if (error) *error = !s ? kServiceDoesNotExist : s->running ? kServiceAlreadyRunning : kServiceDisabled;
    return false;
  }
  s->running = true;
  log_.push_back({Clock::get().tick(), s->name, "start"});
  return true;
}

bool Services::setStartType(std::string_view name, std::uint32_t startType) {
  std::lock_guard lock(mutex_);
  ServiceFacts* s = findLocked(name);
  if (!s) return false;
  // Leaves the running state alone: setting 4 on a running service only blocks a later start.
  s->startType = startType;
  log_.push_back({Clock::get().tick(), s->name, "startType=" + std::to_string(startType)});
  return true;
}

std::vector<ServiceOperation> Services::log() {
  std::lock_guard lock(mutex_);
  refreshLocked();
  return log_;
}

}  // namespace sim

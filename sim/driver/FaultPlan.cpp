/*
 * Holds planned failures, planned short answers and the device-gone flag, guarded by one mutex.
 * The take functions use up what they return, so asking twice for one request would consume two
 * planned failures.
 */
#include "sim/driver/FaultPlan.h"

#include "sim/driver/OidCatalog.h"

namespace sim {

bool FaultPlan::matches(std::uint32_t planned, std::uint32_t oidAsSent) {
  if (planned == oidAsSent) return true;
  return !OidCatalog::isSet(planned) && (planned | kSetMarker) == oidAsSent;
}

void FaultPlan::failNext(std::uint32_t oid, int n, std::uint32_t error) {
  std::lock_guard lock(mutex_);
  if (n <= 0) {
    failures_.erase(oid);
    return;
  }
  // A new plan replaces the old one for the same OID: 3 failures followed by 2 leave 2, not 5.
  failures_[oid] = Failure{n, error};
}

void FaultPlan::shortNext(std::uint32_t oid, std::uint32_t bytes) {
  std::lock_guard lock(mutex_);
  shorts_[oid] = bytes;
}

void FaultPlan::setDeviceGone(bool gone) {
  std::lock_guard lock(mutex_);
  gone_ = gone;
}

bool FaultPlan::deviceGone() const {
  std::lock_guard lock(mutex_);
  return gone_;
}

void FaultPlan::clear() {
  std::lock_guard lock(mutex_);
  failures_.clear();
  shorts_.clear();
  gone_ = false;
}

std::optional<std::uint32_t> FaultPlan::takeFailure(std::uint32_t oidAsSent) {
  std::lock_guard lock(mutex_);
  // The map is searched in ascending order, so for a set request a plan without the marker is used
  // up before one with it.
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    if (!matches(it->first, oidAsSent)) continue;
    // Copied first, because erasing the entry on its last use invalidates the iterator.
    std::uint32_t error = it->second.error;
    if (--it->second.remaining <= 0) failures_.erase(it);
    return error;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> FaultPlan::takeShort(std::uint32_t oidAsSent) {
  std::lock_guard lock(mutex_);
  for (auto it = shorts_.begin(); it != shorts_.end(); ++it) {
    if (!matches(it->first, oidAsSent)) continue;
    std::uint32_t bytes = it->second;
    shorts_.erase(it);
    return bytes;
  }
  return std::nullopt;
}

}  // namespace sim

/*
 * Plays a single named control device that the scenario describes. Calls on the instance take the
 * mutex and run refreshLocked() before they touch any state, so a changed scenario takes effect at
 * the next call, which also starts with an empty log and a setting of 0.
 */
#include "sim/driver/BridgeDriver.h"

#include <strings.h>

#include <cstring>

#include "platform/base/WinError.h"
#include "sim/core/Scenario.h"

namespace sim {

BridgeDriver& BridgeDriver::get() {
  static BridgeDriver d;
  return d;
}

// The caller holds mutex_. The loaded_ flag makes the first call read the scenario even if its
// generation equals the initial 0.
void BridgeDriver::refreshLocked() {
  const std::uint64_t generation = Scenario::generation();
  if (loaded_ && generation == generation_) return;
  loaded_ = true;
  generation_ = generation;
  log_.clear();
  setting_ = 0;
  const ScenarioSection section = Scenario::section("bridge");
  const nlohmann::json& bridge = *section;
  present_ = bridge.is_object() && bridge.contains("name") && bridge["name"].is_string();
  name_ = present_ ? bridge["name"].get<std::string>() : std::string();
  version_ = present_ && bridge.contains("version") && bridge["version"].is_number_integer()
                 ? bridge["version"].get<std::uint32_t>()
                 : 1;
  deleteOnClose_ = !present_ || bridge.value("deleteOnClose", true);
}

bool BridgeDriver::opens(std::string_view name, bool deleteOnClose, std::uint32_t* error) {
  std::lock_guard lock(mutex_);
  refreshLocked();
  // The lengths are compared first, so a mere prefix of the name does not match and strncasecmp
  // stays within a view that need not end in a null character.
  if (!present_ || name.size() != name_.size() || strncasecmp(name.data(), name_.c_str(), name.size()) != 0) {
    *error = ERROR_FILE_NOT_FOUND;
    return false;
  }
  if (deleteOnClose && !deleteOnClose_) {
    *error = ERROR_INVALID_PARAMETER;
    return false;
  }
  return true;
}

std::uint32_t BridgeDriver::control(std::uint32_t code, std::span<const std::uint8_t> in,
                                    std::span<std::uint8_t> out, std::uint32_t& returned) {
  std::lock_guard lock(mutex_);
  refreshLocked();
  returned = 0;
  BridgeRequest request{Clock::get().tick(), code, 0};
  if (in.size() >= 4) std::memcpy(&request.input, in.data(), 4);
  // Logged before the code is looked at, so refused requests appear too; one with fewer than 4
  // input bytes shows input 0.
  log_.push_back(request);
  if (code == kQueryVersion) {
    if (out.size() < 4) return ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(out.data(), &version_, 4);
    returned = 4;
    return ERROR_SUCCESS;
  }
  if (code == kSetBridging) {
    if (in.size() < 4) return ERROR_INVALID_PARAMETER;
    setting_ = request.input;
    return ERROR_SUCCESS;
  }
  return ERROR_INVALID_FUNCTION;
}

std::vector<BridgeRequest> BridgeDriver::log() {
  std::lock_guard lock(mutex_);
  refreshLocked();
  return log_;
}

std::uint32_t BridgeDriver::setting() {
  std::lock_guard lock(mutex_);
  refreshLocked();
  return setting_;
}

}  // namespace sim

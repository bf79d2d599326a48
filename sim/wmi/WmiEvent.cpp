/*
 * Looks up event properties by linear scan, ignoring case; the first match wins.
 */
#include "sim/wmi/WmiEvent.h"

#include "sim/wmi/WmiClass.h"

namespace sim {

const WmiValue* WmiEvent::find(std::string_view name) const {
  for (const auto& [key, value] : properties) {
    if (WmiNamesEqual(key, name)) return &value;
  }
  return nullptr;
}

}  // namespace sim

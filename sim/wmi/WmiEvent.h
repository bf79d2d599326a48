// One event as the provider hands it to a subscriber: the class's own spelling of its name
// and every property of the class, in class order, with the values the raiser gave (the
// class defaults for the rest).
#pragma once

#include <string>
#include <string_view>

#include "sim/wmi/WmiValue.h"

namespace sim {

struct WmiEvent {
  std::string className;
  WmiProperties properties;

  // The value of a property (names compare without case), or null.
  const WmiValue* find(std::string_view name) const;
};

}  // namespace sim

// One property value of a WMI event as the provider keeps it. The platform turns it into a
// VARIANT; the provider itself knows only these four kinds, the ones its event classes use.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sim {

using WmiValue = std::variant<std::monostate, bool, std::int32_t, std::uint32_t, std::string>;
// Name and value pairs, in the order given (an event keeps its class's property order).
using WmiProperties = std::vector<std::pair<std::string, WmiValue>>;

}  // namespace sim

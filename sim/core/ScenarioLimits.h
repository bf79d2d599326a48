// How large a scenario file may be.
#pragma once

#include <cstdint>

namespace sim {

// The largest scenario file taken: a machine of many hundreds of networks and a timeline of
// days fits in a fraction of it. A larger file is refused before it is read, as its parsed
// form would take many times its size in memory.
inline constexpr std::uintmax_t kLargestScenarioFileBytes = 16u << 20;

}  // namespace sim

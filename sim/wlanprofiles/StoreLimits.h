// The profile store's own bounds. The published API sets none; these keep what a start reads
// and what a save writes to a few megabytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

// At most so many profiles in an interface's list, and a saved file of at most so many
// bytes. A WlanSetProfile that would go past either is refused with ERROR_NOT_ENOUGH_QUOTA
// (1816) and changes nothing; a saved file larger than the bound is not read (it is kept as
// it is, and every change fails with ERROR_CANTWRITE).
inline constexpr std::size_t kMostProfilesPerInterface = 256;
inline constexpr std::uintmax_t kLargestProfileStoreFileBytes = 8u << 20;

}  // namespace sim

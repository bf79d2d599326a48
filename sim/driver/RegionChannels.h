// The channels the adapter tunes to: those its region codes allow, in the bands its wireless
// mode runs. The adapter's regulatory tables hold one 2.4 GHz list per region code (the older
// chip families number the codes one way, the later ones another) and one 5 GHz list per code.
// An adapter without a PHY of a band hears nothing in it, whatever its mode.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace sim {

class RegionChannels {
 public:
  // phyTypes: the adapter's PHYs (the Native Wifi PHY type numbers); empty, the usual set of
  // both bands.
  static std::set<int> allowed(int family, std::uint32_t wirelessMode, int region24, int region5,
                               const std::vector<std::uint32_t>& phyTypes = {});

  // The bands a wireless mode runs in.
  static bool uses24GHz(std::uint32_t wirelessMode);
  static bool uses5GHz(std::uint32_t wirelessMode);
  // The bands a set of PHYs runs in.
  static bool phys24GHz(const std::vector<std::uint32_t>& phyTypes);
  static bool phys5GHz(const std::vector<std::uint32_t>& phyTypes);
};

}  // namespace sim

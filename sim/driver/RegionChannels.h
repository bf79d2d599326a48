// The channels the adapter tunes to: those its region codes allow, in the bands its wireless
// mode runs. The adapter's regulatory tables hold one 2.4 GHz list per region code (the older
// chip families number the codes one way, the later ones another) and one 5 GHz list per code.
#pragma once

#include <cstdint>
#include <set>

namespace sim {

class RegionChannels {
 public:
  static std::set<int> allowed(int family, std::uint32_t wirelessMode, int region24, int region5);

  // The bands a wireless mode runs in.
  static bool uses24GHz(std::uint32_t wirelessMode);
  static bool uses5GHz(std::uint32_t wirelessMode);
};

}  // namespace sim

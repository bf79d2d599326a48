#include "sim/world/ChannelTable.h"

namespace sim {

std::uint32_t ChannelTable::frequencyKhz(int channel) {
  // 2.4 GHz: 5 MHz apart from 2412 MHz; channel 14 stands apart at 2484 MHz.
  if (channel >= 1 && channel <= 13) return static_cast<std::uint32_t>(2407 + 5 * channel) * 1000u;
  if (channel == 14) return 2484000u;
  // 5 GHz: the channels the adapter's regulatory tables know, 5 MHz per number from 5000 MHz.
  static constexpr int k5GHz[] = {36,  40,  44,  48,  52,  56,  60,  64,  100, 104, 108, 112,
                                  116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161, 165};
  for (int c : k5GHz) {
    if (c == channel) return static_cast<std::uint32_t>(5000 + 5 * channel) * 1000u;
  }
  return 0;
}

}  // namespace sim

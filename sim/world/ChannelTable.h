// Channel numbers and centre frequencies of the 2.4 GHz and 5 GHz bands.
#pragma once

#include <cstdint>

namespace sim {

class ChannelTable {
 public:
  // The centre frequency in kHz, or 0 for a channel number that is not in either band.
  static std::uint32_t frequencyKhz(int channel);
  static bool isValid(int channel) { return frequencyKhz(channel) != 0; }
};

}  // namespace sim

#include "sim/world/AccessPoint.h"

#include <algorithm>

#include "sim/world/ChannelTable.h"

namespace sim {

int AccessPoint::quality() const {
  if (linkQuality >= 0) return std::min(linkQuality, 100);
  // The service's own mapping: -100 dBm and below is 0, -50 dBm and above is 100.
  return std::clamp(2 * (signalDbm + 100), 0, 100);
}

std::uint32_t AccessPoint::centerFrequencyKhz() const { return ChannelTable::frequencyKhz(channel); }

}  // namespace sim

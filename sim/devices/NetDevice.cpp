/*
 * Builds the registry path of a device's driver key from the class guid and the instance number.
 */
#include "sim/devices/NetDevice.h"

#include <cstdio>

namespace sim {

std::string NetDevice::driverValue() const {
  char number[8];
  // Keeps four digits: 7 gives "0007", 12345 gives "2345".
  std::snprintf(number, sizeof number, "%04u", instance % 10000);
  return std::string(kNetClassGuid) + "\\" + number;
}

std::string NetDevice::driverKeyPath() const {
  return "SYSTEM\\CurrentControlSet\\Control\\Class\\" + driverValue();
}

}  // namespace sim

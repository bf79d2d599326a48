// What an HDEVINFO stands for: the devices a SetupDiGetClassDevs call found, kept as they
// were then. The handle is the list's own address, checked against the live lists before use.
#pragma once

#include <memory>
#include <vector>

#include "platform/setupapi/SetupApi.h"
#include "sim/devices/NetDevice.h"

namespace plat {

class DeviceInfoList {
 public:
  struct Element {
    sim::NetDevice device;
    GUID classGuid;
    DWORD devInst;  // the device node's number, stable for the machine's life
  };

  std::vector<Element> elements;

  static HDEVINFO add(std::unique_ptr<DeviceInfoList> list);
  // The live list behind a handle, or null. Lists are not shared between threads here: the
  // program enumerates on one thread and destroys the list when done.
  static DeviceInfoList* lookup(HDEVINFO handle);
  static bool destroy(HDEVINFO handle);

  // The element data refers to (it must come from this list), or null.
  const Element* elementOf(const SP_DEVINFO_DATA* data) const;
};

}  // namespace plat

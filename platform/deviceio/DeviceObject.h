// An open handle on a network device: which device, and which of its arrivals.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/KernelObject.h"

namespace plat {

class DeviceObject : public KernelObject {
 public:
  DeviceObject(std::string deviceId, std::uint64_t arrival, DWORD access)
      : deviceId_(std::move(deviceId)), arrival_(arrival), access_(access) {}
  const std::string& deviceId() const { return deviceId_; }
  std::uint64_t arrival() const { return arrival_; }
  DWORD access() const { return access_; }

 private:
  std::string deviceId_;
  std::uint64_t arrival_;
  DWORD access_;
};

// An open handle on the bridging driver's control device.
class BridgeDeviceObject : public KernelObject {
 public:
  explicit BridgeDeviceObject(bool overlapped) : overlapped_(overlapped) {}
  bool overlapped() const { return overlapped_; }

 private:
  bool overlapped_;
};

}  // namespace plat

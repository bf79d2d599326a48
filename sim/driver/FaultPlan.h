// Failures a test arranges for a driver's next requests.
//
// An OID given without the set marker matches its queries and its sets (the OID with the
// marker ORed in); given with the marker it matches the sets only.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace sim {

class FaultPlan {
 public:
  // The next n matching requests fail with error (bytes returned 0, nothing changed).
  void failNext(std::uint32_t oid, int n, std::uint32_t error);
  // The next matching query succeeds with only the first bytes of its record.
  void shortNext(std::uint32_t oid, std::uint32_t bytes);
  // The hardware is gone (a USB device pulled mid-use, before the device manager notices):
  // every request fails with ERROR_DEVICE_NOT_CONNECTED until cleared or the device arrives
  // again. The device stays in the enumeration.
  void setDeviceGone(bool gone);
  bool deviceGone() const;
  void clear();

  // Consumes a planned failure for this request, if any.
  std::optional<std::uint32_t> takeFailure(std::uint32_t oidAsSent);
  std::optional<std::uint32_t> takeShort(std::uint32_t oidAsSent);

 private:
  struct Failure {
    int remaining;
    std::uint32_t error;
  };
  static bool matches(std::uint32_t planned, std::uint32_t oidAsSent);

  mutable std::mutex mutex_;
  std::map<std::uint32_t, Failure> failures_;
  std::map<std::uint32_t, std::uint32_t> shorts_;
  bool gone_ = false;
};

}  // namespace sim

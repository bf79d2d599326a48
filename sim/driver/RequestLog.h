// Every request the machine's network drivers received, in order, for tests to read.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sim/core/Clock.h"

namespace sim {

struct RequestRecord {
  Millis tick = 0;             // sim::Clock::tick() when the request arrived
  std::string device;          // the device's scenario id
  std::uint32_t oid = 0;       // as sent, set marker included
  bool set = false;
  std::uint32_t lengthIn = 0;  // size of the data buffer the caller passed
  std::uint32_t bytesReturned = 0;
  std::uint32_t result = 0;    // platform error code, 0 on success
  std::vector<std::uint8_t> data;  // a set's record as the caller sent it
};

class RequestLog {
 public:
  void append(RequestRecord record);
  std::vector<RequestRecord> entries() const;
  // The requests whose OID, with or without the set marker, is oid's.
  std::vector<RequestRecord> entriesFor(std::uint32_t oid) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<RequestRecord> records_;
};

}  // namespace sim

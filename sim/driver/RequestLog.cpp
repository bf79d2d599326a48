/*
 * Keeps the requests in the order they were appended, under one mutex, and hands readers copies
 * they can walk while others append.
 */
#include "sim/driver/RequestLog.h"

#include "sim/driver/OidCatalog.h"

namespace sim {

void RequestLog::append(RequestRecord record) {
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(record));
}

std::vector<RequestRecord> RequestLog::entries() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<RequestRecord> RequestLog::entriesFor(std::uint32_t oid) const {
  std::lock_guard lock(mutex_);
  std::vector<RequestRecord> out;
  for (const RequestRecord& r : records_) {
    // Pass oid without the marker; with it already in, both comparisons match marked requests
    // only.
    if (r.oid == oid || r.oid == (oid | kSetMarker)) out.push_back(r);
  }
  return out;
}

void RequestLog::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace sim

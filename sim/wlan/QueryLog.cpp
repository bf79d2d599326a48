/*
 * Stamps a query with the clock before taking the lock, drops the oldest record once kKept are
 * held, and hands readers a copy.
 */
#include "sim/wlan/QueryLog.h"

namespace sim {

void QueryLog::append(const char* query) {
  QueryRecord record{Clock::get().tick(), query};
  std::lock_guard lock(mutex_);
  if (records_.size() == kKept) records_.pop_front();
  records_.push_back(std::move(record));
}

std::vector<QueryRecord> QueryLog::entries() const {
  std::lock_guard lock(mutex_);
  return {records_.begin(), records_.end()};
}

void QueryLog::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace sim

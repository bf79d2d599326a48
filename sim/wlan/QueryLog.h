// The queries the service answered its clients, in order, for tests to read: which piece of
// an interface's state was asked for, and when. Only the newest kKept are held, so a program
// that idles for days does not grow by its ticks' queries.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "sim/core/Clock.h"

namespace sim {

struct QueryRecord {
  Millis tick = 0;         // sim::Clock::tick() when the query arrived
  const char* query = "";  // the service operation, "interfaceState", "currentConnection", ...
};

class QueryLog {
 public:
  static constexpr std::size_t kKept = 4096;

  void append(const char* query);
  std::vector<QueryRecord> entries() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::deque<QueryRecord> records_;
};

}  // namespace sim

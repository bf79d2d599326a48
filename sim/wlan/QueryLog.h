// The queries the service answered its clients, in order, for tests to read: which piece of
// an interface's state was asked for, and when.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "sim/core/Clock.h"

namespace sim {

struct QueryRecord {
  Millis tick = 0;     // sim::Clock::tick() when the query arrived
  std::string query;   // the service operation: "interfaceState", "currentConnection", ...
};

class QueryLog {
 public:
  void append(const char* query);
  std::vector<QueryRecord> entries() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<QueryRecord> records_;
};

}  // namespace sim

/*
 * Keeps the launch records and the id counter behind one mutex; entries() returns a copy.
 */
#include "sim/process/ProcessLog.h"

namespace sim {

ProcessLog& ProcessLog::get() {
  static ProcessLog log;
  return log;
}

void ProcessLog::append(ProcessLaunch launch) {
  std::lock_guard lock(mutex_);
  launches_.push_back(std::move(launch));
}

std::vector<ProcessLaunch> ProcessLog::entries() const {
  std::lock_guard lock(mutex_);
  return launches_;
}

void ProcessLog::clear() {
  std::lock_guard lock(mutex_);
  launches_.clear();
}

// Adds before returning, so the first id is 0x0A14; clear() does not rewind the counter.
std::uint32_t ProcessLog::nextProcessId() {
  std::lock_guard lock(mutex_);
  nextId_ += 4;
  return nextId_;
}

}  // namespace sim

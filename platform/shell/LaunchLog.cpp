/*
 * Keeps one process-wide list of shell-open records behind a mutex; readers get a copy, so what
 * they hold stays unchanged when a later call adds or clears.
 */
#include "platform/shell/LaunchLog.h"

namespace plat {

LaunchLog& LaunchLog::get() {
  static LaunchLog log;
  return log;
}

void LaunchLog::add(ShellExecuteRecord record) {
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(record));
}

std::vector<ShellExecuteRecord> LaunchLog::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

void LaunchLog::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

std::vector<ShellExecuteRecord> ShellExecuteLog() { return LaunchLog::get().records(); }
void ClearShellExecuteLog() { LaunchLog::get().clear(); }

}  // namespace plat

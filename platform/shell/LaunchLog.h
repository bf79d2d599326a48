// The record of ShellExecute calls: nothing is launched on the host, so this is where a
// test sees what the program asked the shell to open. Any thread may add to it.
#pragma once

#include <mutex>
#include <vector>

#include "platform/shell/ShellSeams.h"

namespace plat {

class LaunchLog {
 public:
  static LaunchLog& get();
  void add(ShellExecuteRecord record);
  std::vector<ShellExecuteRecord> records() const;
  void clear();

 private:
  LaunchLog() = default;
  mutable std::mutex mutex_;
  std::vector<ShellExecuteRecord> records_;
};

}  // namespace plat

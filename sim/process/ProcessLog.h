// The programs the machine was asked to start. The tools the program hands work to live
// beside it but are not part of this machine, so nothing is ever run: each request is
// recorded, and it succeeds when the executable's file is there.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sim/core/Clock.h"

namespace sim {

struct ProcessLaunch {
  Millis tick = 0;
  std::string applicationName;   // as passed (often empty)
  std::string commandLine;       // as passed
  std::string currentDirectory;  // as passed (empty: the caller's)
  std::string executable;        // the Windows path the executable was looked for at, or the
                                 // name as parsed when no file was found
  int showWindow = -1;           // the STARTUPINFO show state, -1 when none was given
  std::uint32_t creationFlags = 0;
  bool started = false;
  std::uint32_t processId = 0;   // 0 when not started
};

class ProcessLog {
 public:
  static ProcessLog& get();
  void append(ProcessLaunch launch);
  std::vector<ProcessLaunch> entries() const;
  void clear();
  // Process ids as the platform hands them out: multiples of 4, never 0.
  std::uint32_t nextProcessId();

 private:
  ProcessLog() = default;
  mutable std::mutex mutex_;
  std::vector<ProcessLaunch> launches_;
  std::uint32_t nextId_ = 0x0A10;
};

}  // namespace sim

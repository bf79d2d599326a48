// Tells whether anything changed in the host folders it watches since a moment it handed out,
// without a look at the disk. The program reads the same few profile files on every window
// message; checking each one's times walks its whole host path in the kernel every time.
// The kernel queues a folder's change events while the change is made, before the call that
// makes it returns, so a change any process made before a check is seen by that check. Any
// event in any watched folder ends every quiet moment (those who kept one then look at the
// disk again), so a busy folder costs only what the look at the disk cost before.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>

namespace plat {

class HostChangeWatch {
 public:
  static HostChangeWatch& get();

  // Starts watching `folder` (files made, written, renamed or removed in it, and the folder
  // itself going away) and returns the current moment. Take it before reading what it
  // guards. 0 when the folder cannot be watched: a moment of 0 is never quiet.
  std::uint64_t watch(const std::filesystem::path& folder);
  // Nothing changed in any watched folder since `moment`.
  bool quietSince(std::uint64_t moment);

  // One look at the kernel's queue for everything the calling thread checks while it lives:
  // the checks of one read of a file (where it is, then what it holds) are one check, and a
  // change made while they run is as much before as after it.
  class Look {
   public:
    Look();
    ~Look();
    Look(const Look&) = delete;
    Look& operator=(const Look&) = delete;
  };

 private:
  HostChangeWatch() = default;
  // The queue's descriptor, opened again in a child process: a parent and child reading
  // one inherited queue would each take events the other needed.
  bool openLocked();
  void drainLocked();

  // A process watches a handful of folders; past this, callers look at the disk as before.
  static constexpr std::size_t kMaxFolders = 64;

  std::mutex mutex_;
  int fd_ = -1;
  unsigned owner_ = 0;  // the process that opened fd_, as the count of forks before it
  std::uint64_t moment_ = 1;
  std::map<std::filesystem::path, int> folders_;
};

}  // namespace plat

// A kernel object name that every process on the same machine root sees. Each holder keeps
// a shared flock on the name's lock file under <machine root>/run/mutex for as long as it
// lives; a probe for "does anyone hold it" is an exclusive non-blocking flock. Probes and the
// first holder's switch from exclusive to shared happen under one machine-wide gate lock, so
// of two processes racing to create a name exactly one finds it new.
#pragma once

#include <memory>
#include <string>

namespace plat {

class MachineNameLock {
 public:
  enum class Open { CreateOrOpen, OpenExisting };
  struct Result {
    std::unique_ptr<MachineNameLock> lock;  // null on failure
    bool existed = false;                    // another holder had the name already
    int error = 0;                           // errno on failure; ENOENT: OpenExisting, none
  };

  static Result acquire(const std::string& name, Open mode);
  // The lock file's name for an object name (only portable characters; long names hashed).
  static std::string fileNameFor(const std::string& name);

  ~MachineNameLock();
  MachineNameLock(const MachineNameLock&) = delete;
  MachineNameLock& operator=(const MachineNameLock&) = delete;

 private:
  explicit MachineNameLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace plat

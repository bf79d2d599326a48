#include "platform/kernel/MachineNameLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "sim/core/MachineRoot.h"

namespace plat {

namespace {

int flockRetry(int fd, int op) {
  for (;;) {
    if (::flock(fd, op) == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

int openFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

// Holds the machine-wide gate for one probe.
class Gate {
 public:
  Gate() {
    fd_ = openFile((sim::MachineRoot::folder("run/mutex") / ".gate").string());
    if (fd_ >= 0 && flockRetry(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~Gate() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  }
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace

std::string MachineNameLock::fileNameFor(const std::string& name) {
  std::string out = "n-";
  for (unsigned char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  if (out.size() <= 200) return out;
  // Beyond what a file name holds: a stable 64-bit FNV-1a hash keeps names apart.
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  char tail[24];
  std::snprintf(tail, sizeof tail, "-%016llx", static_cast<unsigned long long>(h));
  return out.substr(0, 160) + tail;
}

MachineNameLock::Result MachineNameLock::acquire(const std::string& name, Open mode) {
  Result result;
  std::string path = (sim::MachineRoot::folder("run/mutex") / fileNameFor(name)).string();
  Gate gate;
  if (!gate.held()) {
    result.error = errno ? errno : EIO;
    return result;
  }
  int fd = openFile(path);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  if (flockRetry(fd, LOCK_EX | LOCK_NB) == 0) {
    // Nobody holds the name.
    if (mode == Open::OpenExisting) {
      ::close(fd);
      result.error = ENOENT;
      return result;
    }
  } else if (errno == EWOULDBLOCK) {
    result.existed = true;
  } else {
    result.error = errno;
    ::close(fd);
    return result;
  }
  // Other holders hold it shared and nobody else probes while we have the gate, so this never
  // blocks; converting our exclusive lock is safe for the same reason.
  if (flockRetry(fd, LOCK_SH) != 0) {
    result.error = errno;
    ::close(fd);
    return result;
  }
  result.lock.reset(new MachineNameLock(fd));
  return result;
}

MachineNameLock::~MachineNameLock() { ::close(fd_); }

}  // namespace plat

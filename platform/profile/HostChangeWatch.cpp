#include "platform/profile/HostChangeWatch.h"

#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace plat {

namespace {

constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                        IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// Counts the forks on the way to this process: a child sees one more than its parent had,
// without asking the kernel who it is at every check.
std::atomic<unsigned> g_forks{1};

thread_local int t_looks = 0;
thread_local bool t_looked = false;

}  // namespace

HostChangeWatch& HostChangeWatch::get() {
  static HostChangeWatch* watch = [] {
    ::pthread_atfork(nullptr, nullptr, [] { g_forks.fetch_add(1, std::memory_order_relaxed); });
    return new HostChangeWatch();
  }();
  return *watch;
}

HostChangeWatch::Look::Look() {
  if (t_looks++ == 0) t_looked = false;
}

HostChangeWatch::Look::~Look() { --t_looks; }

bool HostChangeWatch::openLocked() {
  const unsigned self = g_forks.load(std::memory_order_relaxed);
  if (fd_ >= 0 && owner_ == self) return true;
  // In a child the inherited queue stays the parent's; the child starts on a queue of its
  // own, and nothing it was handed before is quiet any more.
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  owner_ = self;
  folders_.clear();
  ++moment_;
  return fd_ >= 0;
}

void HostChangeWatch::drainLocked() {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      // Which folder does not matter: any change ends every quiet moment. A folder that went
      // away is watched no more; the next watch() of it starts again.
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & IN_IGNORED) {
          // Two names of one folder share its watch: both lose it.
          for (auto it = folders_.begin(); it != folders_.end();) {
            it = it->second == event->wd ? folders_.erase(it) : std::next(it);
          }
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
      ++moment_;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;  // EAGAIN: nothing queued
  }
}

std::uint64_t HostChangeWatch::watch(const std::filesystem::path& folder) {
  std::lock_guard lock(mutex_);
  if (!openLocked()) return 0;
  drainLocked();
  if (folders_.count(folder) == 0) {
    if (folders_.size() >= kMaxFolders) return 0;
    const int wd = ::inotify_add_watch(fd_, folder.c_str(), kFolderEvents | IN_ONLYDIR);
    if (wd < 0) return 0;
    folders_[folder] = wd;
  }
  return moment_;
}

bool HostChangeWatch::quietSince(std::uint64_t moment) {
  if (moment == 0) return false;
  std::lock_guard lock(mutex_);
  if (!openLocked()) return false;
  if (t_looks == 0 || !t_looked) drainLocked();
  if (t_looks > 0) t_looked = true;
  return moment == moment_;
}

}  // namespace plat

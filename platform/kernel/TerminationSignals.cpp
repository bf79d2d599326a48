#include "platform/kernel/TerminationSignals.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

namespace plat {
namespace {

constexpr int kRetryMilliseconds = 100;
// How long a program that took the request may take to end.
constexpr int kGraceMilliseconds = 10000;

struct Watch {
  std::mutex mutex;
  std::thread thread;
  int signalFd = -1;
  int stopFd = -1;
};

// Never destroyed: a watch still running when the exit handlers run must find it.
Watch& TheWatch() {
  static Watch* watch = new Watch;
  return *watch;
}

sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// The signal's own default action, now: the process ends as if it had never been watched.
[[noreturn]] void EndByDefault(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

void WatchLoop(int signalFd, int stopFd, std::function<bool(int)> deliver) {
  int pending = 0;    // a signal the program could not take yet
  int delivered = 0;  // a signal the program took, and is ending for
  for (;;) {
    pollfd fds[2] = {{signalFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    const int timeout = pending != 0 ? kRetryMilliseconds : delivered != 0 ? kGraceMilliseconds : -1;
    const int ready = ::poll(fds, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    // A program that does not end within its grace (a modal box waiting for the user), or a
    // second signal, ends the way an unwatched one would.
    if (ready == 0 && delivered != 0) EndByDefault(delivered);
    if (fds[0].revents & POLLIN) {
      signalfd_siginfo info{};
      if (::read(signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (delivered != 0) EndByDefault(static_cast<int>(info.ssi_signo));
        pending = static_cast<int>(info.ssi_signo);
      }
    }
    if (pending != 0 && deliver(pending)) {
      delivered = pending;
      pending = 0;
    }
  }
}

}  // namespace

bool WatchTerminationSignals(std::function<bool(int signal)> deliver) {
  if (!deliver) return false;
  Watch& watch = TheWatch();
  std::lock_guard lock(watch.mutex);
  if (watch.thread.joinable()) return false;
  const sigset_t set = TerminationSet();
  sigset_t previous;
  if (::pthread_sigmask(SIG_BLOCK, &set, &previous) != 0) return false;
  const int signalFd = ::signalfd(-1, &set, SFD_CLOEXEC);
  const int stopFd = ::eventfd(0, EFD_CLOEXEC);
  if (signalFd >= 0 && stopFd >= 0) {
    try {
      watch.thread = std::thread(WatchLoop, signalFd, stopFd, std::move(deliver));
      watch.signalFd = signalFd;
      watch.stopFd = stopFd;
      return true;
    } catch (const std::system_error&) {
    }
  }
  if (signalFd >= 0) ::close(signalFd);
  if (stopFd >= 0) ::close(stopFd);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return false;
}

bool RequestTermination() {
  Watch& watch = TheWatch();
  std::lock_guard lock(watch.mutex);
  if (!watch.thread.joinable()) return false;
  return ::kill(::getpid(), SIGTERM) == 0;
}

void StopWatchingTerminationSignals() {
  Watch& watch = TheWatch();
  std::lock_guard lock(watch.mutex);
  if (!watch.thread.joinable()) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(watch.stopFd, &one, sizeof one);
  watch.thread.join();
  ::close(watch.signalFd);
  ::close(watch.stopFd);
  watch.signalFd = watch.stopFd = -1;
}

}  // namespace plat

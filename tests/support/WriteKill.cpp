/*
 * Replays an operation in forked children, placing a SIGKILL one write later each round, until a
 * child gets through. The C library functions at the end put Count in front of the real calls. A
 * child arms its own copy of the counters, so the parent stays unarmed. Results return over a
 * pipe: the write count from EveryWrite's child, text from Ask's. EveryWriteOldOrNew first learns
 * both states through Ask, then gives EveryWrite a check that compares against them.
 */
#include "tests/support/WriteKill.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace writekill {
namespace {

std::atomic<long> g_killAt{-1};  // -1: not armed
std::atomic<long> g_seen{0};

// Called in front of each counted write.
void Count() {
  const long at = g_killAt.load(std::memory_order_relaxed);
  if (at < 0) return;
  const long n = g_seen.fetch_add(1) + 1;
  // The signal comes before the call is forwarded, so write number `at` never happens. With
  // several threads a later number may get here first, hence >= and not ==.
  if (at > 0 && n >= at) ::kill(::getpid(), SIGKILL);
}

bool RegularFile(int fd) {
  if (fd <= 2) return false;  // the test's own output
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// RTLD_NEXT skips this program's own definition; calling the function by name would land in the
// wrapper again and recurse.
template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

void Arm(long n) {
  // Reset before arming, or a write in between would be counted on top of the previous run's
  // total.
  g_seen = 0;
  g_killAt = n;
}

long Seen() { return g_seen; }

void Disarm() { g_killAt = -1; }

std::string Ask(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "(no pipe)";
  // Output still buffered at the fork would be printed by both processes.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return "(no fork)";
  if (child == 0) {
    ::close(fds[0]);
    const std::string said = body();
    std::size_t done = 0;
    while (done < said.size()) {
      const ssize_t n = ::write(fds[1], said.data() + done, said.size() - done);
      if (n <= 0) ::_exit(3);
      done += static_cast<std::size_t>(n);
    }
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ::close(fds[1]);
  // Read to the end before waiting: a child with more text than the pipe holds blocks in write
  // until someone reads.
  std::string said;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    said.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "(the asked child died: " + said + ")";
  if (WEXITSTATUS(status) != 0) return "(the asked child failed: " + said + ")";
  return said;
}

long EveryWrite(const std::function<void()>& prepare,
                const std::function<void(const std::function<void()>& arm)>& operate,
                const std::function<std::string()>& check, long limit) {
  // An operation of 3 writes is killed in rounds 1 to 3; in round 4 the count stops at 3, the
  // child finishes and 3 is returned. The limit must therefore exceed the number of writes.
  for (long n = 1; n <= limit; ++n) {
    prepare();
    int fds[2];
    if (::pipe(fds) != 0) {
      ADD_FAILURE() << "no pipe";
      return 0;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
      ADD_FAILURE() << "no fork";
      return 0;
    }
    if (child == 0) {
      ::close(fds[0]);
      operate([n] { Arm(n); });
      const long seen = Seen();
      Disarm();
      const bool failed = ::testing::Test::HasFailure();
      if (::write(fds[1], &seen, sizeof seen) != sizeof seen) ::_exit(3);
      ::_exit(failed ? 1 : 0);
    }
    ::close(fds[1]);
    long seen = -1;
    // A killed child closes the pipe without writing, so the read comes up short and seen stays
    // -1.
    const bool ran = ::read(fds[0], &seen, sizeof seen) == sizeof seen;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only once the child is reaped, when it can no longer change what is stored.
    const std::string state = check();
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      EXPECT_TRUE(state == "old" || state == "new") << "killed at write " << n << ": " << state;
      if (::testing::Test::HasFailure()) return n;
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the operating child failed at round " << n;
    EXPECT_TRUE(ran) << "the operating child said nothing at round " << n;
    EXPECT_EQ(state, "new") << "after the whole operation";
    EXPECT_GT(seen, 0) << "the operation wrote nothing: was arm() called before its writes?";
    return seen;
  }
  ADD_FAILURE() << "the operation did not end within " << limit << " writes";
  return limit;
}

long EveryWriteOldOrNew(const std::function<void()>& prepare,
                        const std::function<void(const std::function<void()>& arm)>& operate,
                        const std::function<std::string()>& print) {
  prepare();
  const std::string before = Ask(print);
  // Back to the old state, in case print itself changed something, before the unarmed run that
  // yields the new one.
  prepare();
  Ask([&] {
    operate([] {});
    return std::string();
  });
  const std::string after = Ask(print);
  EXPECT_NE(before, after) << "the operation must change what is stored";
  if (before == after) return 0;
  return EveryWrite(prepare, operate, [&] {
    const std::string seen = Ask(print);
    if (seen == before) return std::string("old");
    if (seen == after) return std::string("new");
    return "neither: " + seen + "\nold: " + before + "\nnew: " + after;
  });
}

}  // namespace writekill

// The C library's calls, counted. Each forwards to the next definition (the C library's).
extern "C" {

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
  static auto next = writekill::Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  writekill::Count();
  return next(fd, buf, count, offset);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  static auto next = writekill::Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  writekill::Count();
  return next(fd, buf, count, offset);
}

ssize_t write(int fd, const void* buf, size_t count) {
  static auto next = writekill::Next<ssize_t (*)(int, const void*, size_t)>("write");
  // Pipes, sockets and terminals are left out, so the child's own report is not counted. Testing
  // for armed first spares an fstat on ordinary writes.
  if (writekill::g_killAt.load(std::memory_order_relaxed) >= 0 && writekill::RegularFile(fd)) writekill::Count();
  return next(fd, buf, count);
}

int fsync(int fd) {
  static auto next = writekill::Next<int (*)(int)>("fsync");
  writekill::Count();
  return next(fd);
}

int fdatasync(int fd) {
  static auto next = writekill::Next<int (*)(int)>("fdatasync");
  writekill::Count();
  return next(fd);
}

int rename(const char* from, const char* to) {
  static auto next = writekill::Next<int (*)(const char*, const char*)>("rename");
  writekill::Count();
  return next(from, to);
}

}  // extern "C"

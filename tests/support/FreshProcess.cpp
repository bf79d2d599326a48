/*
 * Forks a child to run a body and turns its end into a test result: failures in the body become
 * exit status 1, and the waiting side polls for that status, a signal or the deadline, whichever
 * comes first.
 */
#include "tests/support/FreshProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace testsupport {

int StartFreshProcess(const std::function<void()>& body) {
  // Output still buffered here would be copied by the fork and printed by both processes.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    body();
    std::fflush(nullptr);
    // _exit skips the exit handlers and static destructors inherited from the parent; it also
    // skips stdio's flush, hence the explicit one above.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  return child;
}

void RunInFreshProcess(const std::function<void()>& body, int timeoutSeconds) {
  ExpectFreshProcessPassed(StartFreshProcess(body), "the child process", timeoutSeconds);
}

void ExpectFreshProcessPassed(int pidValue, const char* what, int timeoutSeconds) {
  pid_t child = pidValue;
  ASSERT_GT(child, 0) << "fork failed";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << what << " did not finish within " << timeoutSeconds << " s";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFSIGNALED(status)) {
    FAIL() << what << " died of signal " << WTERMSIG(status);
  }
  EXPECT_EQ(WEXITSTATUS(status), 0) << what << " reported failures (see above)";
}

}  // namespace testsupport

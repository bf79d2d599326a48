// Kills a saving child at random moments: the child repeats a save, alternating between two
// contents; the parent waits until the child runs, kills it at a random moment of its first
// two saves, and asks the check what is stored. A real process killed at a real moment: the
// virtual clock cannot stand in for that.
//
// The child is forked from the test's own single thread and only saves: it must not wait for
// anything another thread of the parent held at the fork (such a thread does not exist in the
// child), so nothing runs before the saves but a write to the pipe.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>

namespace killrounds {

// save(i) writes the contents of generation i % 2; stored() says which generation is stored
// ("old"/"new" only: anything else is a mix and fails the round).
inline void Run(int rounds, const std::function<void(unsigned)>& save,
                const std::function<std::string()>& check, unsigned seed) {
  // One save's length sets the range of kill moments, however fast or slow this build is.
  const auto start = std::chrono::steady_clock::now();
  save(1);
  save(0);
  const auto oneSave = (std::chrono::steady_clock::now() - start) / 2;
  std::mt19937 random(seed);
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      const char running = 'r';
      if (::write(fds[1], &running, 1) != 1) ::_exit(1);
      for (unsigned i = 1;; ++i) save(i);
    }
    ::close(fds[1]);
    char running;
    const bool started = ::read(fds[0], &running, 1) == 1;
    const auto killAt = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            oneSave * std::uniform_real_distribution<double>(0.0, 2.0)(random));
    while (std::chrono::steady_clock::now() < killAt) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(started && WIFSIGNALED(status)) << "the saving child stopped on its own";
    const std::string seen = check();
    ASSERT_TRUE(seen == "old" || seen == "new") << "round " << round << ": " << seen;
  }
}

}  // namespace killrounds

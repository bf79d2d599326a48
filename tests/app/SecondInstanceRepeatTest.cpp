// A second start against a running program ends at once, and ends cleanly every time: the
// threads that get the heap, the pixels and the dialog fonts ready while it starts are done
// before its exit handlers take GDI down. A start that raced them crashed now and then, so
// the second program is started many times over.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "tests/app/RunningProgram.h"
#include "tests/support/TempDir.h"

namespace apptest {
namespace {

// Enough starts to meet a race that showed in one start of seven under the sanitizers.
constexpr int kSecondStarts = 30;

TEST(SecondInstanceRepeat, EveryStartEndsCleanly) {
  testsupport::TempDir root("skylet-second");
  ASSERT_FALSE(root.path().empty());
  RunningProgram first(root.path(), {"-s"});
  ASSERT_TRUE(first.WaitUntilResident()) << first.Stderr();
  // With the main window open and without: the first asks for the heap and pixel reserves.
  for (int i = 0; i < kSecondStarts; ++i) {
    SCOPED_TRACE(i);
    const FinishedRun second = RunToEnd(root.path(), i % 2 == 0 ? std::vector<std::string>{} : std::vector<std::string>{"-s"});
    ASSERT_TRUE(WIFEXITED(second.status)) << "ended by signal " << (WIFSIGNALED(second.status) ? WTERMSIG(second.status) : 0)
                                          << "\n" << second.err;
    ASSERT_EQ(WEXITSTATUS(second.status), 0) << second.err;
    ASSERT_EQ(second.err, "");
  }
  first.Signal(SIGTERM);
  const int status = first.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << first.Stderr();
}

}  // namespace
}  // namespace apptest

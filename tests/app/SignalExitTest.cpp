// Ctrl+C and kill end a headless run as the tray's Exit does: the program's exit status is 0,
// the files it keeps while it runs are gone and the registry's log is folded into the
// database.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

#include "tests/app/RunningProgram.h"
#include "tests/support/TempDir.h"

namespace apptest {
namespace {

struct SignalCase {
  const char* name;
  int signal;
  std::vector<std::string> arguments;
};

class SignalExit : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalExit, EndsAsTheTraysExitDoes) {
  const SignalCase& c = GetParam();
  testsupport::TempDir root("skylet-signal");
  ASSERT_FALSE(root.path().empty());
  RunningProgram program(root.path(), c.arguments);
  ASSERT_TRUE(program.WaitUntilResident()) << program.Stderr();
  ASSERT_TRUE(std::filesystem::exists(program.WindowList()));
  ASSERT_TRUE(std::filesystem::exists(program.Socket()));
  program.Signal(c.signal);
  const int status = program.Wait();
  ASSERT_NE(status, -1) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                 << "\n" << program.Stderr();
  EXPECT_EQ(WEXITSTATUS(status), 0) << program.Stderr();
  EXPECT_FALSE(std::filesystem::exists(program.WindowList()));
  EXPECT_FALSE(std::filesystem::exists(program.Socket()));
  // The last connection's close folds the log into the database and removes it.
  EXPECT_TRUE(std::filesystem::exists(root.path() / "registry.db"));
  EXPECT_FALSE(std::filesystem::exists(root.path() / "registry.db-wal"));
  EXPECT_FALSE(std::filesystem::exists(root.path() / "registry.db-shm"));
  EXPECT_EQ(program.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalExit,
    ::testing::Values(SignalCase{"TermInTheTray", SIGTERM, {"-s"}},
                      SignalCase{"InterruptInTheTray", SIGINT, {"-s"}},
                      SignalCase{"TermWithTheMainWindowOpen", SIGTERM, {}}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest

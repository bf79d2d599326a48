// Ctrl+C and kill end a headless run as the tray's Exit does: the program's exit status is 0,
// the files it keeps while it runs are gone and the registry's log is folded into the
// database. A program that cannot take the Exit (a modal box waits for the user) still ends
// at a second signal, or 10 s after the first, as if the signals were never watched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/app/RunningProgram.h"
#include "tests/support/Scenarios.h"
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

// The card selection a machine with two adapters opens at start: the controller is busy with
// it, and the Exit a signal posts is not taken while it is open.
constexpr char kCardSelection[] = "\tSelect a Wireless LAN card\n";

bool WaitForWindow(const RunningProgram& program, const std::string& line) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(program.WindowList());
    std::ostringstream list;
    list << in.rdbuf();
    if (list.str().find(line) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

struct StuckCase {
  const char* name;
  int first;
  int second;  // 0: none, the grace runs out
  int endedBy;
};

class SignalWithAModalBoxOpen : public ::testing::TestWithParam<StuckCase> {};

TEST_P(SignalWithAModalBoxOpen, EndsTheProgramByTheSignalsDefaultAction) {
  const StuckCase& c = GetParam();
  testsupport::TempDir root("skylet-signal");
  ASSERT_FALSE(root.path().empty());
  std::ofstream(root.path() / "scenario.json") << testsupport::ScenarioWithTwoAdapters().dump();
  RunningProgram program(root.path(), {"-s"});
  ASSERT_TRUE(program.WaitUntilResident()) << program.Stderr();
  ASSERT_TRUE(WaitForWindow(program, kCardSelection)) << "no card selection";
  program.Signal(c.first);
  // The Exit is posted and refused: the box stays, and so does the program.
  const auto signalled = std::chrono::steady_clock::now();
  ASSERT_EQ(program.Wait(1), -1) << "the program ended at the first signal, with the box open";
  if (c.second != 0) program.Signal(c.second);
  const int status = program.Wait(30);
  const auto waited = std::chrono::steady_clock::now() - signalled;
  ASSERT_NE(status, -1) << "the program did not end";
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << "\n"
                                   << program.Stderr();
  EXPECT_EQ(WTERMSIG(status), c.endedBy);
  if (c.second == 0) {
    EXPECT_GE(waited, std::chrono::milliseconds(9500)) << "ended before its grace ran out";
  } else {
    EXPECT_LT(waited, std::chrono::seconds(9)) << "the second signal waited for the grace";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalWithAModalBoxOpen,
    ::testing::Values(StuckCase{"TermTwice", SIGTERM, SIGTERM, SIGTERM},
                      StuckCase{"InterruptTwice", SIGINT, SIGINT, SIGINT},
                      StuckCase{"TermThenInterrupt", SIGTERM, SIGINT, SIGINT},
                      StuckCase{"TermAndTheGraceRunsOut", SIGTERM, 0, SIGTERM}),
    [](const ::testing::TestParamInfo<StuckCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest

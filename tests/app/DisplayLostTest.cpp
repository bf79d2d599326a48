// The X server going away under the running program (it ended, or the session did) ends the
// program as the tray's Exit does: exit status 0, the files it keeps while it runs gone, the
// registry's log folded into the database, and one line that says why.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/RunningProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbServer.h"

namespace apptest {
namespace {

struct LostCase {
  const char* name;
  std::vector<std::string> arguments;
};

class DisplayLost : public ::testing::TestWithParam<LostCase> {};

TEST_P(DisplayLost, EndsTheProgramAsTheTraysExitDoes) {
  testsupport::XvfbServer server;
  server.start();
  if (server.name().empty()) GTEST_SKIP() << "Xvfb is not available";
  testsupport::TempDir root("skylet-display-lost");
  ASSERT_FALSE(root.path().empty());
  RunningProgram program(root.path(), GetParam().arguments, server.name());
  ASSERT_TRUE(program.WaitUntilResident()) << program.Stderr();
  server.stop();
  const int status = program.Wait(30);
  ASSERT_NE(status, -1) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                 << program.Stderr();
  EXPECT_EQ(WEXITSTATUS(status), 0) << program.Stderr();
  EXPECT_FALSE(std::filesystem::exists(program.WindowList()));
  EXPECT_FALSE(std::filesystem::exists(program.Socket()));
  EXPECT_TRUE(std::filesystem::exists(root.path() / "registry.db"));
  EXPECT_FALSE(std::filesystem::exists(root.path() / "registry.db-wal"));
  EXPECT_EQ(program.Stderr(), "skylet x11: the connection to the X server was lost; the program ends\n");
}

INSTANTIATE_TEST_SUITE_P(Displays, DisplayLost,
                         ::testing::Values(LostCase{"InTheTray", {"-s"}}, LostCase{"WithTheMainWindowOpen", {}}),
                         [](const ::testing::TestParamInfo<LostCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest

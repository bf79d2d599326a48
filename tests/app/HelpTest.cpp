// "skylet --help" as a user types it: the built program, in a process of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct ProgramRun {
  int status = -1;
  std::string out;
};

// Runs the program with arguments, its machine root at a path nobody has made.
ProgramRun RunProgram(const std::string& arguments, const std::filesystem::path& machine) {
  const std::string command = "SKYLET_MACHINE='" + machine.string() + "' SKYLET_DISPLAY=headless '" SKYLET_PROGRAM
                              "' " + arguments + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  run.status = pclose(pipe);
  return run;
}

TEST(HelpTest, PrintsTheUsageAndEndsWithoutStartingTheMachine) {
  const std::filesystem::path machine =
      std::filesystem::temp_directory_path() / ("skylet-help-" + std::to_string(getpid()));
  const ProgramRun run = RunProgram("--help", machine);
  ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out;
  EXPECT_EQ(run.out.rfind("Usage: skylet [-s]\n", 0), 0u) << run.out;
  for (const char* named : {"-s ", "SKYLET_MACHINE", "SKYLET_SCENARIO", "SKYLET_DISPLAY", "SKYLET_SCREENSHOTS"}) {
    EXPECT_NE(run.out.find(named), std::string::npos) << named;
  }
  EXPECT_FALSE(std::filesystem::exists(machine)) << "--help must not create a machine root";
}

}  // namespace

// Starting the tools that live beside the program: recorded, never run.
#include "platform/deviceio/ProcessApi.h"

#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "sim/process/ProcessLog.h"
#include "tests/devices/NetMachine.h"

namespace {

// Start() passes this in, and the log is expected to give the same value back.
constexpr WORD kShowMinimized = 2;

// The result has no trailing backslash; callers add their own before the file name.
std::string ProgramFolder() {
  std::string exe = plat::ExecutablePath();
  return exe.substr(0, exe.find_last_of('\\'));
}

// Creates an empty file, which is enough because nothing is executed. It returns void because
// ASSERT_NE needs that, and a failed assertion leaves only this helper, not the calling test.
void PutFile(const std::string& windowsPath) {
  std::string folder = windowsPath.substr(0, windowsPath.find_last_of('\\'));
  // Parents first: CreateDirectoryA makes one level at a time.
  for (std::size_t at = folder.find('\\', 3); ; at = folder.find('\\', at + 1)) {
    // The search starts at 3 to skip the backslash after the drive. For C:\Windows\System32 it
    // makes C:\Windows, then finds no more backslashes and makes the whole folder before the loop
    // ends. Results are ignored, since a level may already exist.
    CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    if (at == std::string::npos) break;
  }
  HANDLE h = CreateFileA(windowsPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << windowsPath;
  CloseHandle(h);
}

// The command line is taken by value because CreateProcessA wants a writable buffer, which a
// literal or a const string is not.
BOOL Start(const char* application, std::string commandLine, PROCESS_INFORMATION& pi) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  // Without this flag wShowWindow is ignored.
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = kShowMinimized;
  return CreateProcessA(application, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
}

class ProcessLaunchTest : public ::testing::Test {
 protected:
  // The log is a singleton that keeps entries from earlier tests, and the tests below count
  // entries exactly.
  void SetUp() override { sim::ProcessLog::get().clear(); }
  testnet::NetMachine machine;
};

TEST_F(ProcessLaunchTest, MissingToolIsRecordedAndNotFound) {
  // Zeroed so that the null check at the end shows the failed start handed out no process handle.
  PROCESS_INFORMATION pi{};
  EXPECT_FALSE(Start(nullptr, "\"pontlet.exe\" remove", pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  auto launches = sim::ProcessLog::get().entries();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].commandLine, "\"pontlet.exe\" remove");
  // With nothing found, the log keeps the bare name from the command line, without its quotes. A
  // successful start records the full path instead.
  EXPECT_EQ(launches[0].executable, "pontlet.exe");
  EXPECT_EQ(launches[0].showWindow, kShowMinimized);
  EXPECT_FALSE(launches[0].started);
  EXPECT_EQ(pi.hProcess, nullptr);
}

TEST_F(ProcessLaunchTest, ToolBesideTheProgramStartsWithoutRunning) {
  PutFile(ProgramFolder() + "\\QsSwap.exe");
  // Moves the clock off its starting value, so the tick comparison below means something.
  sim::Clock::get().advance(250);
  const std::string line = "\"QsSwap.exe\" ON Skylet Hostlet \"Quessa Wireless\" USB 8 USB\\VID_2F5A&PID_6B01";
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(Start(nullptr, line, pi));
  EXPECT_NE(pi.dwProcessId, 0u);
  // Process and thread handles must be distinct, since the caller closes each of them separately.
  EXPECT_NE(pi.hProcess, pi.hThread);
  auto launches = sim::ProcessLog::get().entries();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].commandLine, line);
  EXPECT_EQ(launches[0].executable, ProgramFolder() + "\\QsSwap.exe");
  EXPECT_TRUE(launches[0].started);
  EXPECT_EQ(launches[0].processId, pi.dwProcessId);
  EXPECT_EQ(launches[0].tick, sim::Clock::get().tick());
  EXPECT_TRUE(CloseHandle(pi.hThread));
  EXPECT_TRUE(CloseHandle(pi.hProcess));
}

TEST_F(ProcessLaunchTest, ExecutableIsFoundTheWayThePlatformLooks) {
  PutFile("C:\\Windows\\System32\\helper.exe");
  PutFile("C:\\Tools\\plain.exe");
  // Each case gives what is passed to Start() and whether it should succeed. Both files exist, so
  // a refusal comes from the lookup rules and not from a missing tool.
  struct Case {
    const char* application;
    const char* commandLine;
    bool starts;
  } cases[] = {
      {nullptr, "helper -x", true},             // ".exe" added, found in the system folder
      {nullptr, "C:\\Tools\\plain.exe", true},  // a path is taken as it is
      {nullptr, "plain.exe", false},            // not in any folder searched
      {"C:\\Tools\\plain.exe", "plain -q", true},
      {"plain.exe", "plain -q", false},         // an application name is never searched for
      {nullptr, "\"C:\\Tools\" -q", false},     // a folder is no executable
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    PROCESS_INFORMATION pi{};
    EXPECT_EQ(Start(c.application, c.commandLine, pi), c.starts ? TRUE : FALSE);
    if (c.starts) {
      CloseHandle(pi.hProcess);
      CloseHandle(pi.hThread);
    }
  }
  // Refused starts are logged too: six cases leave six entries, though only three start.
  EXPECT_EQ(sim::ProcessLog::get().entries().size(), std::size(cases));
}

}  // namespace

// A writer killed at any moment leaves the old file or the new one, never a torn one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/profile/PrivateProfile.h"
#include "tests/files/TempMachineRoot.h"

namespace {

constexpr const char* kIni = "C:\\Data\\big.ini";
constexpr size_t kValueSize = 256 * 1024;

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string expectedFile(char fill) {
  return "[Big]\r\nvalue=" + std::string(kValueSize, fill) + "\r\n";
}

TEST(ProfileCrashSafety, AKilledWriterNeverLeavesATornFile) {
  TempMachineRoot machine;
  std::filesystem::create_directories(machine.driveC() / "Data");
  std::filesystem::path host = machine.driveC() / "Data" / "big.ini";
  std::string a(kValueSize, 'a'), b(kValueSize, 'b');
  const std::string fileA = expectedFile('a'), fileB = expectedFile('b');
  // One write's duration sets the range of kill moments, so that they fall anywhere in a
  // write however fast or slow this build is. The child is a real process killed at a real
  // moment; the virtual clock cannot stand in for that.
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WritePrivateProfileStringA("Big", "value", b.c_str(), kIni));
  ASSERT_TRUE(WritePrivateProfileStringA("Big", "value", a.c_str(), kIni));
  auto oneWrite = (std::chrono::steady_clock::now() - start) / 2;

  std::mt19937 random(20261215);
  for (int round = 0; round < 30; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      for (unsigned i = 0;; ++i) {
        WritePrivateProfileStringA("Big", "value", (i % 2 ? a : b).c_str(), kIni);
        char done = 'w';
        if (::write(pipeFds[1], &done, 1) != 1) _exit(1);
      }
    }
    ::close(pipeFds[1]);
    // Let a random number of whole writes finish, then kill the child at a random moment of
    // the next one or two. Until then, readers must never see a half-written file either.
    int writes = std::uniform_int_distribution<int>(1, 3)(random);
    char done;
    bool childWrote = true;
    for (int i = 0; i < writes && childWrote; ++i) childWrote = ::read(pipeFds[0], &done, 1) == 1;
    auto killAt = std::chrono::steady_clock::now() +
                  oneWrite * std::uniform_real_distribution<double>(0.0, 2.0)(random);
    bool tornWhileWriting = false;
    while (std::chrono::steady_clock::now() < killAt && !tornWhileWriting) {
      std::string seen = fileText(host);
      tornWhileWriting = seen != fileA && seen != fileB;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    ASSERT_TRUE(childWrote && WIFSIGNALED(status)) << "the writer stopped on its own";

    EXPECT_FALSE(tornWhileWriting) << "round " << round << ": a reader saw a torn file";
    std::string text = fileText(host);
    EXPECT_TRUE(text == fileA || text == fileB)
        << "round " << round << ": torn file of " << text.size() << " bytes";
  }
}

}  // namespace

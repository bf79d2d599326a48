// One instance per machine: a second start asks the running one to open its main window and
// ends; a process of another user cannot send it commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/CSkylet2007.h"
#include "controller/CHideDlg.h"
#include "sim/core/MachineRoot.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;

namespace {

// Waits on real time for another process's doing, letting the program handle what arrives.
template <class Condition>
bool WaitFor(ProgramHarness& h, Condition condition, int milliseconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    h.Idle();
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  h.Idle();
  return condition();
}

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  void Signal(unsigned long long value = 0) {
    EXPECT_EQ(write(fds[1], &value, sizeof value), static_cast<ssize_t>(sizeof value));
  }
  bool Wait(unsigned long long* value = nullptr) {
    unsigned long long v = 0;
    bool ok = read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v);
    if (value) *value = v;
    return ok;
  }
};

TEST(SingleInstance, ASecondStartOpensTheRunningMainWindowAndEnds) {
  std::filesystem::path root = ProgramHarness::MakeSharedRoot();
  nlohmann::json scenario = testsupport::DefaultScenario();
  Pipe firstReady, strangerDone, refusedSeen, secondDone;

  int first = testsupport::StartFreshProcess([&] {
    ProgramHarness h(scenario, root);
    h.Start();
    HWND main = FindWindowA(NULL, kMainWindowCaption);
    ASSERT_NE(main, nullptr);
    h.Command(ID_TRAY_HIDE);
    ASSERT_FALSE(IsWindowVisible(main));
    plat::StartRemoteListener();
    firstReady.Signal((static_cast<unsigned long long>(getpid()) << 32) |
                      static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(main)));

    // Another user's request does not get through: the window stays hidden.
    strangerDone.Wait();
    EXPECT_FALSE(WaitFor(h, [&] { return IsWindowVisible(main) != FALSE; }, 500));
    refusedSeen.Signal();

    // The second instance's request shows and raises it.
    EXPECT_TRUE(WaitFor(h, [&] { return IsWindowVisible(main) != FALSE; }, 20000));
    secondDone.Wait();
    h.Stop();
  });

  unsigned long long firstWindow = 0;
  ASSERT_TRUE(firstReady.Wait(&firstWindow));
  int stranger = testsupport::StartFreshProcess([&] {
    if (setgid(65534) != 0 || setuid(65534) != 0) {
      ADD_FAILURE() << "cannot become another user (run as root)";
      return;
    }
    sim::MachineRoot::set(root);
    // The running program's socket is its user's own: the request cannot even be sent.
    EXPECT_FALSE(plat::PostToProcess(static_cast<DWORD>(firstWindow >> 32),
                                     static_cast<DWORD>(firstWindow & 0xFFFFFFFF), WM_COMMAND,
                                     ID_TRAY_OPEN, 0));
  });
  testsupport::ExpectFreshProcessPassed(stranger, "the other user's process");
  strangerDone.Signal();
  ASSERT_TRUE(refusedSeen.Wait());

  int second = testsupport::StartFreshProcess([&] {
    ProgramHarness h(scenario, root);
    h.Start();
    EXPECT_FALSE(h.Running()) << "the second instance ends at once";
    EXPECT_EQ(g_pHideDlg, nullptr) << "it never builds a controller";
  });
  testsupport::ExpectFreshProcessPassed(second, "the second instance");
  secondDone.Signal();
  testsupport::ExpectFreshProcessPassed(first, "the first instance");
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace

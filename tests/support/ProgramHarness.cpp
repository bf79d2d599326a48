/*
 * Runs the whole program on a thread of its own against a simulated machine while the test's
 * thread drives it. Construction sets up the machine, Start launches the program, and Post and
 * Send deliver messages and then wait with Idle, so that a test looks at settled state. The end of
 * the program is recorded and read through the clock's change(), which is how Running() learns of
 * it from another thread.
 */
#include "tests/support/ProgramHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/CSkylet2007.h"
#include "app/ProgramIni.h"
#include "controller/ControllerIds.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"
#include "platform/machine/Machine.h"
#include "tests/support/TempDir.h"

namespace testsupport {

std::filesystem::path ProgramHarness::MakeSharedRoot() {
  std::filesystem::path root = MakeTempDir("skylet-test");
  EXPECT_FALSE(root.empty());
  // Replaces the mode with 0755, so other users can read and enter the folder but not write to it.
  // Its removal is left to the caller: a harness given a shared root does not delete it.
  std::filesystem::permissions(root, std::filesystem::perms::owner_all |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec |
                                         std::filesystem::perms::others_read |
                                         std::filesystem::perms::others_exec);
  return root;
}

ProgramHarness::ProgramHarness(nlohmann::json scenario) {
  root_ = MakeTempDir("skylet-test");
  EXPECT_FALSE(root_.empty());
  Boot(std::move(scenario));
}

ProgramHarness::ProgramHarness(nlohmann::json scenario, std::filesystem::path sharedRoot)
    : root_(std::move(sharedRoot)), ownsRoot_(false) {
  Boot(std::move(scenario));
}

// Root, clock and scenario are set for the whole process, and before StartMachine, so the machine
// comes up with them in place.
void ProgramHarness::Boot(nlohmann::json scenario) {
  sim::MachineRoot::set(root_);
  sim::Clock::get().setVirtual();
  sim::Scenario::set(std::move(scenario));
  plat::StartMachine();
}

ProgramHarness::~ProgramHarness() {
  // Joined before the program is told to stop, so the extra thread's body must end by itself; one
  // that waits for the exit Stop() brings would hang here.
  if (extraUi_.joinable()) extraUi_.join();
  if (started_ && Running()) Stop();
  // Stop() is skipped when the program ended by itself, yet its thread is still joinable, and
  // destroying a joinable std::thread terminates the process.
  if (ui_.joinable()) ui_.join();
  if (ownsRoot_) {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
}

std::string ProgramHarness::ProgramIniPath() {
  return std::string(::ProgramIniPath());
}

void ProgramHarness::WriteFile(const std::string& windowsPath, const std::string& content) {
  auto host = plat::HostPath(windowsPath.c_str());
  ASSERT_TRUE(host.has_value()) << windowsPath;
  // Put in place as the machine keeps its own files: the folders its user's alone.
  std::error_code ec;
  ASSERT_TRUE(sim::MakePrivateFolders(host->parent_path(), ec)) << ec.message();
  ASSERT_TRUE(sim::WriteFileAtomic(*host, content));
}

std::optional<std::string> ProgramHarness::ReadFile(const std::string& windowsPath) {
  auto host = plat::HostPath(windowsPath.c_str());
  if (!host) return std::nullopt;
  return sim::ReadWholeFile(*host);
}

void ProgramHarness::Start(const std::string& arguments) {
  ASSERT_FALSE(started_) << "one program run per process";
  started_ = true;
  // The program's thread counts for the clock from before it starts until it has ended, so
  // Idle() cannot return before the program has reached its main loop.
  sim::Clock::get().enter();
  // The arguments are copied because the thread outlives this call. Both hooks run on the
  // program's thread, and Running() is still true during the second one.
  ui_ = std::thread([this, arguments] {
    plat::MarkThreadAsClockParticipant();
    if (beforeProgram_) beforeProgram_();
    int code = plat::AppMain(arguments);
    if (afterProgram_) afterProgram_();
    plat::ReleaseThreadQueue();
    // Finished before the thread stops counting for the clock, so that once the machine is
    // idle a test always sees the end.
    sim::Clock::get().change([&] {
      exitCode_ = code;
      finished_ = true;
    });
    sim::Clock::get().leave();
  });
  Idle();
}

void ProgramHarness::AroundProgram(std::function<void()> before, std::function<void()> after) {
  ASSERT_FALSE(started_) << "set before the program starts";
  beforeProgram_ = std::move(before);
  afterProgram_ = std::move(after);
}

void ProgramHarness::StartUiThread(std::function<void()> body) {
  ASSERT_FALSE(extraUi_.joinable()) << "one extra UI thread at a time";
  sim::Clock::get().enter();  // counted before it starts, so the machine is idle only once it waits
  extraUi_ = std::thread([body = std::move(body)] {
    plat::MarkThreadAsClockParticipant();
    body();
    plat::ReleaseThreadQueue();
    sim::Clock::get().leave();
  });
  Idle();
}

void ProgramHarness::JoinUiThread() {
  if (extraUi_.joinable()) extraUi_.join();
}

bool ProgramHarness::Running() const {
  bool finished = false;
  sim::Clock::get().change([&] { finished = finished_; });
  return !finished;
}

void ProgramHarness::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageA(hwnd, message, wParam, lParam);
  Idle();
}

// Returns only after the window has handled the message, so a handler that runs a modal loop holds
// the caller until that loop ends; use Post for those.
LRESULT ProgramHarness::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  std::thread sender([&] { result = SendMessageA(hwnd, message, wParam, lParam); });
  sender.join();
  Idle();
  return result;
}

std::string ProgramHarness::DlgItemText(HWND dialog, int id) {
  // Holds 511 characters and the terminator; longer text is cut. A missing control and an empty
  // one both give an empty string.
  char text[512] = {};
  HWND item = GetDlgItem(dialog, id);
  if (item == NULL) return {};
  Send(item, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

void ProgramHarness::Stop() {
  if (!Running()) return;
  HWND controller = Controller();
  if (controller) Post(controller, WM_COMMAND, ID_TRAY_EXIT, 0);
  // WM_QUIT is the fallback when the exit command has run its course and the program still lives.
  // Without a controller window neither is sent, and the join below waits, with no deadline, for
  // the program to end by itself.
  if (Running() && controller) {
    PostMessageA(controller, WM_QUIT, 0, 0);
    Idle();
  }
  if (ui_.joinable()) ui_.join();
}

}  // namespace testsupport

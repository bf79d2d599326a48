/*
 * Gives each test a virtual clock and records what its windows receive. The recorder's window
 * procedure writes chosen messages as text into one shared log, which tests empty after their
 * preparations and compare later. The log outlives a test, so SetUp() drops what an earlier one
 * left.
 */
#include "UserTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "sim/core/MachineRoot.h"
#include "tests/support/TempDir.h"

namespace usertest {

void EnsureTestMachineRoot() {
  // One machine root for the whole test program, removed when it ends.
  static testsupport::TempDir root("skylet-user");
  static bool done = false;
  if (done) return;
  done = true;
  ASSERT_FALSE(root.path().empty());
  const std::string dir = root.string();
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
  sim::MachineRoot::set(dir);
  ::setenv("SKYLET_MACHINE", dir.c_str(), 1);
}

void VirtualClockTest::SetUp() {
  EnsureTestMachineRoot();
  sim::Clock::get().setVirtual();
  RecorderLog().take();
}

void VirtualClockTest::TearDown() {
  plat::ReleaseThreadQueue();
  sim::Clock::get().setReal();
}

Log& RecorderLog() {
  static Log log;
  return log;
}

std::string Line(const char* name, UINT msg) {
  char buf[96];
  // Four hex digits, zero-padded: WM_PAINT on "w" becomes "w:000f", and WM_APP + 5 becomes
  // "w:8005".
  std::snprintf(buf, sizeof buf, "%s:%04x", name, msg);
  return buf;
}

namespace {

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Registered messages start at 0xC000 and are left out.
  bool logged = msg >= WM_APP && msg < 0xC000;
  for (UINT m : kLogged) logged = logged || m == msg;
  // WM_APP + 0x3F0 is the message UiThread::run() posts, so it is kept out of the log.
  if (logged && msg != WM_APP + 0x3F0) {
    char name[64] = "?";
    // The text is read directly: WM_GETTEXT would recurse into the log.
    DefWindowProcA(hwnd, WM_GETTEXT, sizeof name, reinterpret_cast<LPARAM>(name));
    RecorderLog().add(Line(name, msg));
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterRecorder() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc{};
  wc.lpfnWndProc = RecorderProc;
  wc.lpszClassName = "UserTestRecorder";
  RegisterClassA(&wc);
}

HWND CreateRecorder(const char* name, HWND parent, DWORD style, RECT r) {
  RegisterRecorder();
  // RECT holds edges while the call wants sizes: the default 100,100,300,250 gives 200 x 150.
  return CreateWindowExA(0, "UserTestRecorder", name, style, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, parent, nullptr, nullptr, nullptr);
}

}  // namespace usertest

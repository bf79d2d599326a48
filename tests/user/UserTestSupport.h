// Shared pieces of the window-manager tests: the virtual-clock fixture, a machine root of
// the test's own, and a window class that records what it receives.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/user/User.h"
#include "sim/core/Clock.h"

namespace usertest {

// A fresh machine root for the process (also exported for child processes).
void EnsureTestMachineRoot();

class VirtualClockTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// One line per message a "UserTestRecorder" window receives: "<window text>:<msg hex>".
struct Log {
  std::mutex mutex;
  std::vector<std::string> lines;
  void add(std::string s) {
    std::lock_guard lock(mutex);
    lines.push_back(std::move(s));
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex);
    auto out = std::move(lines);
    lines.clear();
    return out;
  }
};
Log& RecorderLog();

// Messages the recorder logs (the rest pass silently to DefWindowProc).
inline constexpr UINT kLogged[] = {WM_CREATE, WM_DESTROY, WM_NCDESTROY, WM_PAINT, WM_TIMER,
                                   WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_CHAR,
                                   WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE, WM_SHOWWINDOW};
// Registers "UserTestRecorder" once; messages >= WM_APP are logged too.
void RegisterRecorder();
HWND CreateRecorder(const char* name, HWND parent = nullptr, DWORD style = WS_POPUP | WS_VISIBLE,
                    RECT rect = RECT{100, 100, 300, 250});
std::string Line(const char* name, UINT msg);

}  // namespace usertest

// A machine root of the test's own (drive C: in it) and a window that keeps what is posted
// to it for the test to read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/shell/Shell.h"
#include "platform/user/User.h"
#include "sim/core/MachineRoot.h"

class ShellMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "skylet-shell-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    sim::MachineRoot::set(root_);
    plat::ClearTrayIcons();
    plat::ClearShellExecuteLog();
  }
  void TearDown() override {
    for (HWND w : windows_) DestroyWindow(w);
    plat::ClearTrayIcons();
    plat::ReleaseThreadQueue();
    sim::MachineRoot::set({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // A hidden top-level window of this thread, as the program's controller is.
  HWND makeWindow(const char* title) {
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "ShellTestWindow";
      return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND w = CreateWindowExA(0, "ShellTestWindow", title, WS_POPUP, 0, 0, 10, 10, nullptr,
                             nullptr, nullptr, nullptr);
    EXPECT_NE(w, nullptr);
    windows_.push_back(w);
    return w;
  }

  // Every message posted to hwnd so far, oldest first.
  static std::vector<MSG> posted(HWND hwnd) {
    std::vector<MSG> out;
    MSG msg;
    while (PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) out.push_back(msg);
    return out;
  }

  std::filesystem::path driveC() const { return root_ / "drives" / "c"; }

 private:
  std::filesystem::path root_;
  std::vector<HWND> windows_;
};

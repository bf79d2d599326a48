// The register page on a UI thread of its own, inside a plain top-level window, beside the
// running program (nothing in the program opens the page). The thread's loop dispatches the
// page's messages and the retry timers of the sets it sends.
#pragma once

#include <atomic>

#include "advanced/CPageRegSettingDlg.h"
#include "tests/support/ProgramHarness.h"

namespace advanced_test {

class RegisterPageHost {
 public:
  explicit RegisterPageHost(testsupport::ProgramHarness& h);
  ~RegisterPageHost();
  RegisterPageHost(const RegisterPageHost&) = delete;
  RegisterPageHost& operator=(const RegisterPageHost&) = delete;

  HWND page() const { return page_.load(); }
  HWND host() const { return host_.load(); }
  HWND item(int id) const { return ::GetDlgItem(page(), id); }
  void SetText(int id, const char* text);
  std::string Text(int id);
  // Sends the click and waits for everything it started.
  void Click(int id);
  // Posts the click, for one that opens a message box.
  void PostClick(int id);

 private:
  testsupport::ProgramHarness& h_;
  std::atomic<HWND> page_{nullptr};
  std::atomic<HWND> host_{nullptr};
};

}  // namespace advanced_test

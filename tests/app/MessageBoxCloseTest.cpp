// The program's message dialog answers IDOK only for its OK button; every other way of
// closing it answers IDCANCEL.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "app/CSkylet2007.h"
#include "mainwnd/CMessageBoxDlg.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// The box runs its modal loop on the UI thread while the test posts from its own, so the handle
// passes between them through an atomic. It is published only after the base class has initialized
// the dialog.
class WatchedBox : public CMessageBoxDlg {
 public:
  static inline std::atomic<HWND> shown{nullptr};

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CMessageBoxDlg::OnInitDialog();
    shown = m_hWnd;
    return result;
  }
};

// The message and wParam are posted to the dialog with a zero lParam; answer is what DoModal must
// then return.
struct CloseCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  INT_PTR answer;
};

class MessageBoxClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(MessageBoxClose, AnswersAsTheBoxWasClosed) {
  const CloseCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    WatchedBox::shown = nullptr;
    // Neither IDOK nor IDCANCEL, so an answer that was never written cannot pass for one.
    INT_PTR answer = -1;
    h.StartUiThread([&answer] {
      WatchedBox box;
      box.m_strText = "NIC or driver not ready";
      answer = box.DoModal();
    });
    // Read once, without polling: the test relies on the box having published its handle by the
    // time StartUiThread returns.
    const HWND dialog = WatchedBox::shown.load();
    ASSERT_NE(dialog, nullptr);
    h.Post(dialog, c.message, c.wParam, 0);
    // The lambda writes answer by reference on the UI thread, so it may be read only after the
    // join.
    h.JoinUiThread();
    EXPECT_EQ(answer, c.answer);
  });
}

// Escape appears as WM_COMMAND with IDCANCEL, which is what the dialog manager turns that key
// into.
INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxClose,
                         ::testing::Values(CloseCase{"OkButton", WM_COMMAND, IDOK, IDOK},
                                           CloseCase{"CloseMessage", WM_CLOSE, 0, IDCANCEL},
                                           CloseCase{"SystemMenuClose", WM_SYSCOMMAND, SC_CLOSE, IDCANCEL},
                                           CloseCase{"Escape", WM_COMMAND, IDCANCEL, IDCANCEL}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

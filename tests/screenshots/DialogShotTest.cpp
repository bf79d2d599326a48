// The program's dialogs as they come up, captured headless into docs/screenshots/: the card
// selection the program opens when it finds two adapters, and the message dialog run modal
// on a UI thread of its own. Captures are taken from short-lived threads so the test's thread
// never owns a message queue (the machine would never be idle).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/CSkylet2007.h"
#include "mainwnd/CMessageBoxDlg.h"
#include "platform/gdi/Screenshot.h"
#include "platform/user/UserSeams.h"
#include "res/resource.h"
#include "sim/core/Clock.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// The program's application object is only linked in when something refers to it.
CWinApp* volatile g_application = &theApp;

plat::RgbaImage CaptureApart(HWND hwnd) {
  plat::RgbaImage shot;
  std::thread capturer([&] { shot = plat::CaptureWindow(hwnd); });
  capturer.join();
  return shot;
}

// The control's rectangle in the dialog window's own coordinates.
RECT ItemRect(HWND dialog, int id) {
  RECT r{}, base{};
  ::GetWindowRect(::GetDlgItem(dialog, id), &r);
  ::GetWindowRect(dialog, &base);
  ::OffsetRect(&r, -base.left, -base.top);
  return r;
}

TEST(DialogShot, CardSelectionShowsTheFirstCardAndOk) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::ScenarioWithTwoAdapters());
    h.Start("-s");
    ASSERT_TRUE(h.Running()) << "exit code " << h.ExitCode();
    HWND dialog = FindWindowA(NULL, "Select a Wireless LAN card");
    ASSERT_NE(dialog, nullptr);
    const plat::RgbaImage shot = CaptureApart(dialog);
    ASSERT_FALSE(shot.empty());
    ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath("card_selection")));
    // The chosen card carries its name and OK is drawn.
    for (int id : {IDC_CARD_COMBO, IDOK}) {
      ASSERT_NE(::GetDlgItem(dialog, id), nullptr) << "control " << id;
      EXPECT_TRUE(shots::HasInk(shot, ItemRect(dialog, id))) << "control " << id << " is blank";
    }
    h.Post(dialog, WM_COMMAND, IDCANCEL, 0);
    h.Stop();
  });
}

// Tells the test which window the modal box is.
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

TEST(DialogShot, MessageDialogShowsItsTextAndOk) {
  RunInFreshProcess([] {
    // The machine (resources, display) without the program: the box is all there is.
    ProgramHarness h(testsupport::DefaultScenario());
    WatchedBox::shown = nullptr;
    INT_PTR answer = -1;
    sim::Clock& clock = sim::Clock::get();
    clock.enter();  // counted before it starts, so the machine is idle only once the box waits
    std::thread ui([&] {
      plat::MarkThreadAsClockParticipant();
      WatchedBox box;
      box.m_strText = "The wireless LAN card was removed. Insert the card to go on.";
      answer = box.DoModal();
      plat::ReleaseThreadQueue();
      sim::Clock::get().leave();
    });
    h.Idle();
    const HWND dialog = WatchedBox::shown.load();
    ASSERT_NE(dialog, nullptr);
    const plat::RgbaImage shot = CaptureApart(dialog);
    ASSERT_FALSE(shot.empty());
    ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath("message_dialog")));
    EXPECT_TRUE(shots::HasInk(shot, ItemRect(dialog, IDC_MESSAGE_TEXT))) << "the text is not drawn";
    EXPECT_TRUE(shots::HasInk(shot, ItemRect(dialog, IDOK))) << "OK is not drawn";
    h.Post(dialog, WM_COMMAND, IDOK, 0);
    ui.join();
    EXPECT_EQ(answer, IDOK);
  });
}

}  // namespace

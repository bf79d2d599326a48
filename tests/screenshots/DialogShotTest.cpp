// The program's dialogs as they come up, captured into docs/screenshots/: the card selection
// the program opens when it finds two adapters, and the message dialog run modal on a UI
// thread of its own. Each is shot twice: headless (the model's composition) and on a real X
// server (Xvfb, started here; skipped when it is missing), read back from the server, where
// the controls must show as the model paints them. Captures and sends are made from
// short-lived threads so the test's thread never owns a message queue (the machine would
// never be idle).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <X11/Xlib.h>

#include "app/CSkylet2007.h"
#include "mainwnd/CMessageBoxDlg.h"
#include "platform/display/X11Display.h"
#include "platform/gdi/Screenshot.h"
#include "platform/user/UserSeams.h"
#include "res/resource.h"
#include "sim/core/Clock.h"
#include "tests/screenshots/ServerScreen.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"
#include "tests/support/XvfbServer.h"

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

// Where a dialog is shown: the headless model, or an X server. The display is opened and
// closed on the UI thread it serves.
class ShotScreen {
 public:
  explicit ShotScreen(std::string server) : server_(std::move(server)) {}
  ~ShotScreen() {
    if (x_) XCloseDisplay(x_);
  }
  bool onServer() const { return !server_.empty(); }
  std::string fileName(const std::string& base) const { return onServer() ? base + "_x11" : base; }

  void openOnUiThread() {
    if (!onServer()) return;
    display_ = plat::display::X11Display::open(server_);
    ASSERT_NE(display_, nullptr) << "cannot open " << server_;
    plat::SetDisplay(display_.get(), display_->screenWidth(), display_->screenHeight());
  }
  void closeOnUiThread() {
    if (!display_) return;
    plat::SetDisplay(nullptr);
    display_.reset();
  }

  // The dialog as it is seen: the model's picture, or what the server shows once every
  // change reached it. On the server the controls named must look as the model paints them.
  plat::RgbaImage capture(ProgramHarness& h, HWND dialog, std::initializer_list<int> controls) {
    const plat::RgbaImage model = CaptureApart(dialog);
    if (!onServer()) return model;
    for (int round = 0; round < 3; ++round) {
      h.Idle();
      display_->sync();
    }
    h.Idle();
    if (!x_) x_ = XOpenDisplay(server_.c_str());
    if (!x_) return {};
    RECT screen{};
    ::GetWindowRect(dialog, &screen);
    plat::RgbaImage shot = shots::GrabFromServer(x_, screen);
    for (int id : controls) {
      const RECT r = ItemRect(dialog, id);
      const POINT mid{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      EXPECT_EQ(shot.pixel(mid.x, mid.y), model.pixel(mid.x, mid.y)) << "control " << id << " on the server";
    }
    return shot;
  }

 private:
  std::string server_;
  std::unique_ptr<plat::display::X11Display> display_;
  Display* x_ = nullptr;
};

class DialogShot : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() {
    server_.start();
    XInitThreads();
  }
  static void TearDownTestSuite() { server_.stop(); }

  void SetUp() override {
    if (GetParam() && server_.name().empty()) GTEST_SKIP() << "Xvfb is not available";
  }
  std::string serverName() const { return GetParam() ? server_.name() : std::string(); }

  static inline testsupport::XvfbServer server_;
};

TEST_P(DialogShot, CardSelectionShowsTheFirstCardAndOk) {
  const std::string server = serverName();
  RunInFreshProcess([&server] {
    ProgramHarness h(testsupport::ScenarioWithTwoAdapters());
    ShotScreen screen(server);
    h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
    h.Start("-s");
    ASSERT_TRUE(h.Running()) << "exit code " << h.ExitCode();
    HWND dialog = FindWindowA(NULL, "Select a Wireless LAN card");
    ASSERT_NE(dialog, nullptr);
    const plat::RgbaImage shot = screen.capture(h, dialog, {IDC_CARD_COMBO, IDOK});
    ASSERT_FALSE(shot.empty());
    ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath(screen.fileName("card_selection"))));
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

TEST_P(DialogShot, MessageDialogShowsItsTextAndOk) {
  const std::string server = serverName();
  RunInFreshProcess([&server] {
    // The machine (resources, display) without the program: the box is all there is.
    ProgramHarness h(testsupport::DefaultScenario());
    ShotScreen screen(server);
    WatchedBox::shown = nullptr;
    INT_PTR answer = -1;
    sim::Clock& clock = sim::Clock::get();
    clock.enter();  // counted before it starts, so the machine is idle only once the box waits
    std::thread ui([&] {
      plat::MarkThreadAsClockParticipant();
      screen.openOnUiThread();
      WatchedBox box;
      box.m_strText = "The wireless LAN card was removed. Insert the card to go on.";
      answer = box.DoModal();
      screen.closeOnUiThread();
      plat::ReleaseThreadQueue();
      sim::Clock::get().leave();
    });
    h.Idle();
    const HWND dialog = WatchedBox::shown.load();
    ASSERT_NE(dialog, nullptr);
    const plat::RgbaImage shot = screen.capture(h, dialog, {IDC_MESSAGE_TEXT, IDOK});
    ASSERT_FALSE(shot.empty());
    ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath(screen.fileName("message_dialog"))));
    EXPECT_TRUE(shots::HasInk(shot, ItemRect(dialog, IDC_MESSAGE_TEXT))) << "the text is not drawn";
    EXPECT_TRUE(shots::HasInk(shot, ItemRect(dialog, IDOK))) << "OK is not drawn";
    h.Post(dialog, WM_COMMAND, IDOK, 0);
    ui.join();
    EXPECT_EQ(answer, IDOK);
  });
}

INSTANTIATE_TEST_SUITE_P(Displays, DialogShot, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "X11" : "Headless"; });

}  // namespace

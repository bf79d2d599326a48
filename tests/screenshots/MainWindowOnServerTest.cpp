// The X server is given only what changed of a window (the part composed again, and of that
// only what differs): after every step of a user's round through the main window, with the
// pointer and the buttons, the server must show exactly what composing the whole window from
// the model shows. A change the display does not hear of, or places wrongly, leaves old
// pixels on the server and shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/CSkylet2007.h"
#include "controller/CHideDlg.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "platform/user/UserSeams.h"
#include "res/resource.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/screenshots/ShotScreen.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"
#include "tests/support/XvfbServer.h"

using shots::ShotScreen;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

CWinApp* volatile g_application = &theApp;

constexpr UINT kIdMoreLess = 1329;
constexpr int kTimeoutSeconds = 300;

// Where the two pictures differ: how many pixels, and the box around them.
struct Difference {
  int pixels = 0;
  RECT box{0, 0, 0, 0};
};

Difference Compare(const plat::RgbaImage& a, const plat::RgbaImage& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height) {
    d.pixels = std::max(a.width * a.height, b.width * b.height);
    return d;
  }
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      RECT one{x, y, x + 1, y + 1};
      if (d.pixels++ == 0) {
        d.box = one;
      } else {
        UnionRect(&d.box, &d.box, &one);
      }
    }
  }
  return d;
}

POINT Middle(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class MainWindowOnServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_.start();
    XInitThreads();
  }
  static void TearDownTestSuite() { server_.stop(); }
  void SetUp() override {
    if (server_.name().empty()) GTEST_SKIP() << "Xvfb is not available";
  }
  static inline testsupport::XvfbServer server_;
};

TEST_F(MainWindowOnServer, AfterEveryStepTheServerShowsTheWholeWindowAsTheModelComposesIt) {
  const std::string server = server_.name();
  RunInFreshProcess([&server] {
    ProgramHarness h(testsupport::DefaultScenario());
    ShotScreen screen(server);
    h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
    h.Start();
    ASSERT_TRUE(h.Running());
    CSkylet2007Dlg* main = g_pHideDlg->m_pMainDlg;
    ASSERT_NE(main, nullptr);
    const HWND window = main->GetSafeHwnd();
    h.Advance(6000);

    int steps = 0;
    auto check = [&](const std::string& step) {
      ++steps;
      const ShotScreen::Seen seen = screen.settled(h, window);
      ASSERT_FALSE(seen.server.empty()) << step;
      const Difference d = Compare(seen.server, seen.model);
      if (d.pixels != 0) {
        const std::string name = "on_server_" + std::to_string(steps);
        plat::SavePng(seen.server, shots::ShotPath(name + "_server"));
        plat::SavePng(seen.model, shots::ShotPath(name + "_model"));
      }
      EXPECT_EQ(d.pixels, 0) << step << ": " << d.pixels << " pixels differ in (" << d.box.left << ", " << d.box.top
                             << ")-(" << d.box.right << ", " << d.box.bottom << ")";
    };
    auto click = [&](HWND target, const std::string& step) {
      const POINT p = Middle(target);
      // The pointer comes to the button first (its hover face), then presses and lets go.
      plat::InjectMouseMove(p.x, p.y);
      h.Idle();
      check(step + ", pointer on it");
      plat::InjectMouseButton(VK_LBUTTON, true, p.x, p.y);
      plat::InjectMouseButton(VK_LBUTTON, false, p.x, p.y);
      h.Idle();
      check(step + ", clicked");
      h.Advance(2500);  // the page's timers tick and redraw what they show
      check(step + ", after its ticks");
    };

    check("the window after start");
    // (The test's thread sends nothing to the program's windows: it would become one of the
    // machine's threads, which the clock then waits for.)
    const struct {
      CShadeButtonST* CSkylet2007Dlg::*button;
      const char* name;
    } bar[] = {{&CSkylet2007Dlg::m_pBtnStatus, "Status"},     {&CSkylet2007Dlg::m_pBtnProfile, "Profile"},
               {&CSkylet2007Dlg::m_pBtnAdvanced, "Advanced"}, {&CSkylet2007Dlg::m_pBtnWmm, "WMM"},
               {&CSkylet2007Dlg::m_pBtnWps, "WPS"},           {&CSkylet2007Dlg::m_pBtnAbout, "About"},
               {&CSkylet2007Dlg::m_pBtnNetwork, "Network"}};
    for (const auto& entry : bar) {
      CShadeButtonST* b = main->*entry.button;
      ASSERT_NE(b, nullptr);
      click(b->GetSafeHwnd(), std::string("bar button ") + entry.name);
    }
    // A row of the network list chosen, then the drawer opened and closed again.
    ASSERT_NE(main->m_pNetworkPage, nullptr);
    const HWND list = ::GetDlgItem(main->m_pNetworkPage->GetSafeHwnd(), IDC_SURVEY_LIST);
    ASSERT_NE(list, nullptr);
    RECT rows{};
    ::GetWindowRect(list, &rows);
    const POINT row{rows.left + 60, rows.top + 30};
    plat::InjectMouseMove(row.x, row.y);
    plat::InjectMouseButton(VK_LBUTTON, true, row.x, row.y);
    plat::InjectMouseButton(VK_LBUTTON, false, row.x, row.y);
    h.Idle();
    check("a row of the network list chosen");
    h.Post(window, WM_COMMAND, kIdMoreLess);
    h.Advance(1000);
    check("the drawer open");
    h.Post(window, WM_COMMAND, kIdMoreLess);
    h.Advance(1000);
    check("the drawer closed");
    h.Stop();
  }, kTimeoutSeconds);
}

}  // namespace

// The main window a little after the program opened it and connected, captured into the screenshots folder: drawer
// closed on the Network page, drawer open, and each page of the bar as the user opens it
// with its button. Headless and on a real X server (Xvfb, skipped when it is missing); on
// the server also a round through the window, checked against the model after every step.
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
#include "tests/applyconfig/ApplyMachine.h"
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
// Every step is composed and read back from the X server under the sanitizers: the tour takes
// longer than a program test's usual bound on a loaded machine.
constexpr int kShotTimeoutSeconds = 300;

struct PageShot {
  const char* file;
  UINT button;
  sim::Millis settle = 1500;  // long enough for the page's first timer ticks to fill it
};

// The pages of the bar as it shows them at start (802.11n and SSO are off the bar there).
constexpr PageShot kPages[] = {
    {"main_status", 1127, 4000}, {"main_profile", 1124}, {"main_advanced", 1126},
    {"main_wmm", 1278},    {"main_wps", 1279},     {"main_about", 6252},
};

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

class MainWindowShot : public ::testing::TestWithParam<bool> {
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

bool Save(ShotScreen& screen, ProgramHarness& h, HWND main, const std::string& name) {
  const plat::RgbaImage shot = screen.capture(h, main, {});
  if (shot.empty()) return false;
  RECT bar = {0, 0, 200, 40};
  EXPECT_TRUE(shots::HasInk(shot, bar)) << name << ": the bar is drawn";
  return plat::SavePng(shot, shots::ShotPath(screen.fileName(name)));
}

// The program started with its display on the screen given, and its main window.
void StartOn(ShotScreen& screen, ProgramHarness& h, CSkylet2007Dlg*& main) {
  h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
  h.Start();
  ASSERT_TRUE(h.Running());
  main = g_pHideDlg->m_pMainDlg;
  ASSERT_NE(main, nullptr);
}

TEST_P(MainWindowShot, TheWindowClosedOpenAndEveryPageOfTheBar) {
  const std::string server = serverName();
  RunInFreshProcess([&server] {
    ProgramHarness h(testsupport::DefaultScenario());
    ShotScreen screen(server);
    CSkylet2007Dlg* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOn(screen, h, main));
    const HWND window = main->GetSafeHwnd();
    // As a user sees it a little after start: the first scans listed, connected to the home
    // network, the link view sampled a few times.
    h.Advance(6000);
    applyconfig_test::WriteConfig({{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"}, {"AuthMode", "7"},
                                   {"CipherMode", "6"}, {"WPAPSK", "amber-lantern-42"}});
    applyconfig_test::Reapply(h);
    h.Advance(6000);
    ASSERT_TRUE(Save(screen, h, window, "main_network"));
    h.Post(window, WM_COMMAND, kIdMoreLess);
    ASSERT_TRUE(Save(screen, h, window, "main_drawer_open"));
    h.Post(window, WM_COMMAND, kIdMoreLess);
    for (const PageShot& page : kPages) {
      h.Post(GetDlgItem(main->m_pTabHost->GetSafeHwnd(), static_cast<int>(page.button)), BM_CLICK);
      h.Advance(page.settle);
      ASSERT_TRUE(Save(screen, h, window, page.file)) << page.file;
    }
    h.Stop();
  }, kShotTimeoutSeconds);
}

// The X server is given only what changed of a window (the part composed again, and of that
// only what differs): after every step of a user's round through the main window, with the
// pointer and the buttons, the server must show exactly what composing the whole window from
// the model shows. A change the display does not hear of, or places wrongly, leaves old
// pixels on the server and shows here.
TEST_P(MainWindowShot, AfterEveryStepTheServerShowsTheWholeWindowAsTheModelComposesIt) {
  if (!GetParam()) GTEST_SKIP() << "the model is all a headless display shows";
  const std::string server = serverName();
  RunInFreshProcess([&server] {
    ProgramHarness h(testsupport::DefaultScenario());
    ShotScreen screen(server);
    CSkylet2007Dlg* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOn(screen, h, main));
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
  }, kShotTimeoutSeconds);
}

INSTANTIATE_TEST_SUITE_P(Displays, MainWindowShot, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "X11" : "Headless");
                         });

}  // namespace

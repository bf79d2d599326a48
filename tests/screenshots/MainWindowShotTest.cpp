// The main window a little after the program opened it and connected, captured into the screenshots folder: drawer
// closed on the Network page, drawer open, and each page of the bar as the user opens it
// with its button. Headless and on a real X server (Xvfb, skipped when it is missing).
#include <gtest/gtest.h>

#include <string>

#include "app/CSkylet2007.h"
#include "controller/CHideDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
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

TEST_P(MainWindowShot, TheWindowClosedOpenAndEveryPageOfTheBar) {
  const std::string server = serverName();
  RunInFreshProcess([&server] {
    ProgramHarness h(testsupport::DefaultScenario());
    ShotScreen screen(server);
    h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
    h.Start();
    ASSERT_TRUE(h.Running());
    CSkylet2007Dlg* main = g_pHideDlg->m_pMainDlg;
    ASSERT_NE(main, nullptr);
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

INSTANTIATE_TEST_SUITE_P(Displays, MainWindowShot, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "X11" : "Headless");
                         });

}  // namespace

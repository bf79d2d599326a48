// The WPS page during a push-button run and the credential pane it opens, captured headless
// into the build folder's screenshots.
#include <gtest/gtest.h>

#include <string>

#include "advanced/CPageWPSDlg.h"
#include "advanced/CPageWPSProfile.h"
#include "controller/CHideDlg.h"
#include "mainwnd/BarCommandIds.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "sim/world/World.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/screenshots/ShotScreen.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/Scenarios.h"
#include "tests/wps/WpsPageMachine.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace wps_test;

namespace {

// Runs the whole program under a harness, clicks its way to a page and writes what the main window
// shows to a PNG. Each test body runs through RunInFreshProcess, hooks the screen's opening and
// closing around the program before starting it, and stops the program after the last shot. Save
// needs a running program, since it reaches the main window through the global dialog pointer, and
// it returns false on an empty capture instead of writing a file.
bool Save(shots::ShotScreen& screen, ProgramHarness& h, const std::string& name) {
  const HWND main = g_pHideDlg->m_pMainDlg->GetSafeHwnd();
  const plat::RgbaImage shot = screen.capture(h, main, {});
  if (shot.empty()) return false;
  return plat::SavePng(shot, shots::ShotPath(screen.fileName(name)));
}

TEST(WpsShot, ThePageDuringARunAndTheCredentialPane) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    shots::ShotScreen screen("");
    // The hooks are set before Start so that they are in place when the program comes up. They
    // hold screen by reference, so it has to outlive the run.
    h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
    h.Start();
    ASSERT_TRUE(h.Running());
    CSkylet2007Dlg* main = g_pHideDlg->m_pMainDlg;
    h.Post(GetDlgItem(main->m_pTabHost->GetSafeHwnd(), kIdWps), BM_CLICK);
    h.Advance(6000);
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    Click(h, Page(), IDC_WPS_START_PBC);
    h.Advance(3500);
    const int pos = Page()->ProgressPos();
    // The bar must be caught in mid-run: the status table gives 95 for the configured state, so a
    // lower value means the run has not reached it.
    EXPECT_GT(pos, 5);
    EXPECT_LT(pos, 95);
    ASSERT_TRUE(Save(screen, h, "wps_page_run"));

    h.Advance(9000);
    Click(h, Page(), IDC_WPS_DETAIL);
    // Without a visible pane the next click and the shot would have no subject, so the test ends
    // here.
    ASSERT_TRUE(Pane()->IsWindowVisible());
    Click(h, Pane(), IDC_WPSPROF_SHOW_PASSWORD);
    ASSERT_TRUE(Save(screen, h, "wps_credential_pane"));
    h.Stop();
  });
}

TEST(WpsShot, TheSingleSignOnPageSwitchedOn) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    // The harness takes the scenario in its constructor, so this change has to come before it.
    scenario["os"]["singleSignOn"] = {{"installed", true}, {"enabled", true}};
    ProgramHarness h(scenario);
    HKEY key = nullptr;
    const std::string profile =
        std::string(testsupport::kAdapterDriverKey) + "\\Profile\\Station\\Office-Leap";
    // The profile is written before Start, so it is already in the registry when the program comes
    // up.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, profile.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // REG_SZ sizes count the terminating null: 2 bytes for a single character, and 16 for the 15
    // characters of the SSID below.
    RegSetValueExA(key, "LeapEnabled", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2);
    RegSetValueExA(key, "SSID", 0, REG_SZ, reinterpret_cast<const BYTE*>("Meridian-Legacy"), 16);
    RegCloseKey(key);
    shots::ShotScreen screen("");
    h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
    h.Start();
    ASSERT_TRUE(h.Running());
    h.Post(GetDlgItem(g_pHideDlg->m_pMainDlg->m_pTabHost->GetSafeHwnd(), kIdSso), BM_CLICK);
    ASSERT_TRUE(Save(screen, h, "sso_page"));
    h.Stop();
  });
}

}  // namespace

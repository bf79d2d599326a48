// The Advanced page and the register page as the user sees them, captured headless into the
// build folder's screenshots (scripts/docs.sh copies them into docs/screenshots/).
#include <gtest/gtest.h>

#include <string>

#include "app/CSkylet2007.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "tests/advanced/AdvancedMachine.h"
#include "tests/advanced/RegisterPageHost.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/screenshots/ShotScreen.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"

using namespace advanced_test;
using shots::ItemRect;
using shots::ShotScreen;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// The reference makes the linker bring in the object that defines theApp, even out of a static
// library, and volatile keeps the compiler from dropping the pointer.
CWinApp* volatile g_application = &theApp;

// False covers both an empty capture and a PNG that could not be written, so one ASSERT_TRUE in
// the caller catches either.
bool Save(ShotScreen& screen, ProgramHarness& h, HWND window, const std::string& name) {
  const plat::RgbaImage shot = screen.capture(h, window, {});
  if (shot.empty()) return false;
  return plat::SavePng(shot, shots::ShotPath(screen.fileName(name)));
}

TEST(PageShot, TheAdvancedPageWithBothBandsAndWithout) {
  for (bool aBand : {true, false}) {
    // The program keeps state in globals such as g_pHideDlg, so each variant gets its own process;
    // aBand is captured by value.
    RunInFreshProcess([aBand] {
      nlohmann::json scenario = testsupport::DefaultScenario();
      if (!aBand) WithoutABand(scenario);
      ProgramHarness h(scenario);
      ShotScreen screen("");
      h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
      h.Start();
      OpenAdvancedPage(h);
      if (aBand) {
        ASSERT_TRUE(Pick(h, IDC_ADV_MODE, "802.11 A/B/G/N mix"));
      }
      const HWND main = g_pHideDlg->m_pMainDlg->GetSafeHwnd();
      const plat::RgbaImage shot = screen.capture(h, main, {});
      ASSERT_FALSE(shot.empty());
      // The mode, the country and both channel texts are drawn.
      for (int id : {IDC_ADV_MODE, IDC_ADV_COUNTRY, IDC_ADV_BG_CHANNELS, IDC_ADV_APPLY}) {
        RECT r = ItemRect(PageWnd(), id);
        // MapWindowPoints turns the page's client origin into main's client coordinates, and that
        // offset then shifts the control. With the page at (120, 40), a rectangle starting at (10,
        // 5) moves to (130, 45).
        POINT offset = {0, 0};
        MapWindowPoints(PageWnd(), main, &offset, 1);
        OffsetRect(&r, offset.x, offset.y);
        EXPECT_TRUE(shots::HasInk(shot, r)) << id;
      }
      ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath(aBand ? "advanced_page" : "advanced_page_no_5ghz")));
      h.Stop();
    });
  }
}

TEST(PageShot, TheRegisterPageOfAUsbAndOfAPciAdapter) {
  for (bool usb : {true, false}) {
    RunInFreshProcess([usb] {
      ProgramHarness h(testsupport::DefaultScenario());
      ShotScreen screen("");
      h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
      h.Start();
      // Set before the page is created, so the page finds the adapter kind in place when it is
      // built; FALSE leaves its RF group disabled.
      g_bUsbAdapter = usb ? TRUE : FALSE;
      RegisterPageHost page(h);
      // The two queries fill value edits for the picture. Click returns only when the query is
      // done, so the capture cannot come too early.
      page.SetText(IDC_REG_MAC_OFFSET, "1000");
      page.Click(IDC_REG_MAC_QUERY);
      page.SetText(IDC_REG_EEPROM_OFFSET, "2");
      page.Click(IDC_REG_EEPROM_QUERY);
      ASSERT_TRUE(Save(screen, h, page.host(), usb ? "register_page" : "register_page_pci"));
    });
  }
}

}  // namespace

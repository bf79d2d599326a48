// The About page in the running program on the default machine: every row from its source,
// rows hidden by a failed query and back once the query succeeds again.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "driver/OidCatalog.h"
#include "mainwnd/BarCommandIds.h"
#include "mainwnd/CPageAboutDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "platform/base/WinError.h"
#include "platform/gdi/Screenshot.h"
#include "platform/res/ResourceModel.h"
#include "sim/driver/Drivers.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/screenshots/ShotScreen.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

bool Shown(HWND page, int id) { return IsWindowVisible(GetDlgItem(page, id)) != FALSE; }

TEST(AboutPage, ShowsEveryVersionAndHidesWhatTheAdapterDoesNotAnswer) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    CSkylet2007Dlg* main = g_pHideDlg->m_pMainDlg;
    const HWND aboutButton = GetDlgItem(main->m_pTabHost->GetSafeHwnd(), static_cast<int>(kIdAbout));
    const HWND statusButton = GetDlgItem(main->m_pTabHost->GetSafeHwnd(), static_cast<int>(kIdStatus));
    h.Post(aboutButton, BM_CLICK);
    const HWND page = main->m_pAboutPage->GetSafeHwnd();
    ASSERT_TRUE(IsWindowVisible(page));

    // The program's own file, the driver's file for this Windows, and the adapter's answers.
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_UTILITY_VERSION), "2.1.0.3\n");
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_DRIVER_VERSION), "1.4.2.0\n");
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_EEPROM_VERSION), "1.2\n");
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_MAC_ADDRESS), "00-0E-2F-8A-41-C7");
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_COPYRIGHT), "Copyright (C) 2008 Velmora");
    EXPECT_TRUE(Shown(page, IDC_ABOUT_FIRMWARE_VERSION)) << "the adapter's family answers the firmware query";
    // The firmware's record carries the minor number first (the adapter runs 0.17).
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_FIRMWARE_VERSION), "0.17\n");
    EXPECT_FALSE(Shown(page, IDC_ABOUT_COPYRIGHT));
    EXPECT_FALSE(Shown(page, IDC_ABOUT_UTILITY_DATE));
    EXPECT_FALSE(Shown(page, IDC_ABOUT_WEB)) << "the web button is hidden whenever the page paints";

    // Shown again while the adapter refuses: the EEPROM and firmware rows go, the address is
    // left blank rather than shown as zeros.
    sim::FaultPlan& faults = sim::Drivers::get().adapter()->faults();
    h.Post(statusButton, BM_CLICK);
    faults.failNext(OID_VENDOR_EEPROM_VERSION, 1, ERROR_GEN_FAILURE);
    faults.failNext(OID_VENDOR_FIRMWARE_VERSION, 1, ERROR_GEN_FAILURE);
    faults.failNext(OID_802_3_CURRENT_ADDRESS_CODE, 1, ERROR_GEN_FAILURE);
    h.Post(aboutButton, BM_CLICK);
    EXPECT_FALSE(Shown(page, IDC_ABOUT_EEPROM_LABEL));
    EXPECT_FALSE(Shown(page, IDC_ABOUT_EEPROM_VERSION));
    EXPECT_FALSE(Shown(page, IDC_ABOUT_FIRMWARE_VERSION));
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_FIRMWARE_VERSION), "N/A");
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_MAC_ADDRESS), "");

    // The next showing with the adapter answering brings every row back.
    h.Post(statusButton, BM_CLICK);
    h.Post(aboutButton, BM_CLICK);
    EXPECT_TRUE(Shown(page, IDC_ABOUT_EEPROM_VERSION));
    EXPECT_TRUE(Shown(page, IDC_ABOUT_FIRMWARE_VERSION));
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_MAC_ADDRESS), "00-0E-2F-8A-41-C7");
    h.Stop();
  });
}

HWND BarButton(UINT id) { return GetDlgItem(g_pHideDlg->m_pMainDlg->m_pTabHost->GetSafeHwnd(), static_cast<int>(id)); }

// Showing the page again reads the country the Advanced page has chosen since.
TEST(AboutPage, TheCountryFollowsTheAdvancedPage) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    CSkylet2007Dlg* main = g_pHideDlg->m_pMainDlg;
    const HWND page = main->m_pAboutPage->GetSafeHwnd();
    h.Post(BarButton(kIdAbout), BM_CLICK);
    const std::string before = h.DlgItemText(page, IDC_ABOUT_COUNTRY);
    EXPECT_EQ(before, "United Kingdom");

    h.Post(BarButton(kIdAdvanced), BM_CLICK);
    const HWND advanced = reinterpret_cast<CWnd*>(main->m_pAdvancedPage)->GetSafeHwnd();
    const HWND combo = GetDlgItem(advanced, IDC_ADV_COUNTRY);
    const LRESULT japan = h.Send(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Japan"));
    ASSERT_NE(japan, CB_ERR);
    h.Send(combo, CB_SETCURSEL, static_cast<WPARAM>(japan));
    h.Send(advanced, WM_COMMAND, MAKEWPARAM(IDC_ADV_COUNTRY, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_COUNTRY), before) << "the hidden page keeps what it showed";

    h.Post(BarButton(kIdAbout), BM_CLICK);
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_COUNTRY), "Japan");
    h.Stop();
  });
}

// A 32-bit program on 64-bit Vista reads the 64-bit driver from the real system folder, not
// the 32-bit one the file system would redirect it to.
TEST(AboutPage, UnderWow64TheDriverIsTheSixtyFourBitFileOfTheRealSystemFolder) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    scenario["os"]["wow64"] = true;
    nlohmann::json& files = scenario["os"]["fileVersions"];
    files["C:\\Windows\\System32\\drivers\\kv6uv64.sys"] = {{"version", "3.1.0.6"}, {"date", "2008-06-20"}};
    files["C:\\Windows\\SysWOW64\\drivers\\kv6uv64.sys"] = {{"version", "9.9.9.9"}, {"date", "2008-06-20"}};
    files["C:\\Windows\\SysWOW64\\drivers\\kv6uv32.sys"] = {{"version", "8.8.8.8"}, {"date", "2008-06-20"}};
    ProgramHarness h(scenario);
    h.Start();
    ASSERT_TRUE(g_bWow64);
    h.Post(BarButton(kIdAbout), BM_CLICK);
    const HWND page = g_pHideDlg->m_pMainDlg->m_pAboutPage->GetSafeHwnd();
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_DRIVER_VERSION), "3.1.0.6\n");
    // The program's own file is still read through the redirection, as every other file.
    EXPECT_EQ(h.DlgItemText(page, IDC_ABOUT_UTILITY_VERSION), "2.1.0.3\n");
    h.Stop();
  });
}

// The page's own painting: the rule along its top and the product picture; without the
// picture nothing of its own is drawn.
TEST(AboutPage, WithoutItsPictureOnlyTheDialogsOwnPaintingHappens) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    shots::ShotScreen screen("");
    h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
    h.Start();
    h.Post(BarButton(kIdAbout), BM_CLICK);
    const HWND page = g_pHideDlg->m_pMainDlg->m_pAboutPage->GetSafeHwnd();
    RECT client{};
    GetClientRect(page, &client);
    const RECT rule{0, 0, client.right, 2};
    const RECT picture{151, 60, 151 + 200, 60 + 100};

    const plat::RgbaImage with = screen.capture(h, page, {});
    ASSERT_FALSE(with.empty());
    EXPECT_TRUE(shots::HasInk(with, rule));
    EXPECT_TRUE(shots::HasInk(with, picture));

    res::ResourceTable withoutPicture = res::ResourceTable::get();
    ASSERT_EQ(withoutPicture.images.erase({static_cast<int>(res::ImageKind::Bitmap), IDB_PICTURE_ADAPTER}), 1u);
    res::ResourceTable::setForTesting(&withoutPicture);
    InvalidateRect(page, nullptr, TRUE);
    h.Idle();
    const plat::RgbaImage without = screen.capture(h, page, {});
    res::ResourceTable::setForTesting(nullptr);
    ASSERT_FALSE(without.empty());
    EXPECT_FALSE(shots::HasInk(without, rule));
    EXPECT_FALSE(shots::HasInk(without, picture));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_ABOUT_WEB))) << "the web button stays hidden";
    h.Stop();
  });
}

}  // namespace

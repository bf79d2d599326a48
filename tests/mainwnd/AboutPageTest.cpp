// The About page in the running program on the default machine: every row from its source,
// rows hidden by a failed query and back once the query succeeds again.
#include <gtest/gtest.h>

#include <string>

#include "controller/CHideDlg.h"
#include "driver/OidCatalog.h"
#include "mainwnd/BarCommandIds.h"
#include "mainwnd/CPageAboutDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "platform/base/WinError.h"
#include "sim/driver/Drivers.h"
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

}  // namespace

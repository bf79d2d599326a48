// Screenshots of the 802.11n page, its two block-ack panes and the WMM page as a connected
// user sees them, written into the build folder's screenshots (headless).
#include <gtest/gtest.h>

#include <string>

#include "advanced/CAddBlockAckDlg.h"
#include "advanced/CDeleteBlockAckDlg.h"
#include "advanced/CPage80211nSettingDlg.h"
#include "advanced/CPageWMMDlg.h"
#include "tests/advanced/PageDriving.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/screenshots/ShotScreen.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"

using namespace radiopages_test;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

constexpr UINT kIdMoreLess = 1329;


// The main window with the page, and the drawer when it is open; the page's area must be drawn.
void Save(shots::ShotScreen& screen, ProgramHarness& h, CWnd* page, const std::string& name) {
  const HWND main = Main()->GetSafeHwnd();
  const plat::RgbaImage shot = screen.capture(h, main, {});
  ASSERT_FALSE(shot.empty()) << name;
  RECT area{};
  ::GetWindowRect(page->GetSafeHwnd(), &area);
  RECT frame{};
  ::GetWindowRect(main, &frame);
  OffsetRect(&area, -frame.left, -frame.top);
  EXPECT_TRUE(shots::HasInk(shot, area)) << name;
  EXPECT_TRUE(plat::SavePng(shot, shots::ShotPath(name))) << name;
}

TEST(RadioPagesShot, The80211nPageItsPanesAndTheWmmPage) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    testsupport::AdapterDevice(scenario)["driverKey"]["DLSCapable"] = "1";
    testsupport::AdapterDevice(scenario)["driverKey"]["APSDCapable"] = "1";
    ProgramHarness h(scenario);
    shots::ShotScreen screen("");
    h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
    h.WriteFile(ProgramHarness::ProgramIniPath(), "[Page]\r\n11n Setting=1\r\n");
    h.Start();
    // A category chosen before the connection (a change while connected re-associates).
    CPageWMMDlg* wmm = Main()->m_pWmmPage;
    h.Post(Main()->m_pBtnWmm->GetSafeHwnd(), BM_CLICK);
    Click(h, wmm, IDC_WMM_AC_VI);
    ConnectHome(h);

    CPage80211nSettingDlg* ht = Main()->m_p80211nPage;
    h.Post(Main()->m_pBtn80211n->GetSafeHwnd(), BM_CLICK);
    h.Advance(1000);
    ASSERT_FALSE(ht->m_OriginatorRows.empty()) << "the automatic session with the access point";
    Save(screen, h, ht, "page_80211n");

    Click(h, ht, IDC_HT_BA_MANUAL);
    Click(h, ht, IDC_HT_APPLY);
    Click(h, ht, IDC_HT_ORIGINATOR_ADD);
    ASSERT_TRUE(Main()->m_pAddBlockAckPane->IsWindowVisible());
    Save(screen, h, Main()->m_pAddBlockAckPane, "pane_add_block_ack");
    Click(h, Main()->m_pAddBlockAckPane, IDC_PANE_OK);
    h.Advance(1000);
    Click(h, ht, IDC_HT_RECIPIENT_DELETE);
    ASSERT_TRUE(Main()->m_pDeleteBlockAckPane->IsWindowVisible());
    Save(screen, h, Main()->m_pDeleteBlockAckPane, "pane_delete_block_ack");
    Click(h, Main()->m_pDeleteBlockAckPane, IDC_PANE_CANCEL);
    // The bar takes a page change only with the drawer closed.
    h.Post(Main()->GetSafeHwnd(), WM_COMMAND, kIdMoreLess);

    h.Post(Main()->m_pBtnWmm->GetSafeHwnd(), BM_CLICK);
    const char* const octets[] = {"00", "22", "6B", "4D", "90", "13"};
    TypeOctets(h, wmm, octets);
    Click(h, wmm, IDC_WMM_DLS_SETUP);
    h.Advance(2000);
    ASSERT_EQ(wmm->m_DlsRows.size(), 1u);
    Save(screen, h, wmm, "page_wmm");
    h.Stop();
  });
}

}  // namespace

// The 802.11n page and its block-ack panes in the running program: the capability it sends
// and stores, the enable rules, the session rows, and the ADDBA and DELBA requests byte for
// byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "advanced/CAddBlockAckDlg.h"
#include "advanced/CDeleteBlockAckDlg.h"
#include "advanced/CPage80211nSettingDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/BarCommandIds.h"
#include "platform/user/UserSeams.h"
#include "tests/advanced/PageDriving.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"

using namespace radiopages_test;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

constexpr std::uint32_t kCapabilitySet = 0xFF8C0026;
constexpr std::uint32_t kAddBa = 0xFF8C0025;
constexpr std::uint32_t kDelBa = 0xFF8C0027;

const char* const kHomeBssid = "00-1F-3A-52-7C-10";

CPage80211nSettingDlg* Page() { return Main()->m_p80211nPage; }
CAddBlockAckDlg* AddPane() { return Main()->m_pAddBlockAckPane; }
CDeleteBlockAckDlg* DeletePane() { return Main()->m_pDeleteBlockAckPane; }

// The page is on the bar once the program INI asks for it.
void StartWithPage(ProgramHarness& h) {
  h.WriteFile(ProgramHarness::ProgramIniPath(), "[Page]\r\n11n Setting=1\r\n");
  h.Start();
  ASSERT_NE(Main(), nullptr);
}

void ShowPage(ProgramHarness& h) {
  h.Post(Main()->m_pBtn80211n->GetSafeHwnd(), BM_CLICK);
  ASSERT_TRUE(Page()->IsWindowVisible());
}

DWORD StoredCapability() {
  HKEY key = nullptr;
  DWORD word = 0;
  DWORD size = sizeof word;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  RegQueryValueExA(key, "BACapability", nullptr, nullptr, reinterpret_cast<BYTE*>(&word), &size);
  RegCloseKey(key);
  return word;
}

void ChooseManualSetup(ProgramHarness& h) {
  Click(h, Page(), IDC_HT_BA_MANUAL);
  Click(h, Page(), IDC_HT_APPLY);
}

// The program started, the page shown and set to manual block-ack setup, where the session
// buttons work.
void StartOnManualPage(ProgramHarness& h) {
  StartWithPage(h);
  ShowPage(h);
  ChooseManualSetup(h);
}

// Selects one row of a list view (none for -1).
void SelectRow(ProgramHarness& h, CListCtrl* list, int row) {
  LVITEM item{};
  item.stateMask = LVIS_SELECTED;
  h.Send(list->GetSafeHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  if (row < 0) return;
  item.state = LVIS_SELECTED;
  h.Send(list->GetSafeHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

int ItemCount(ProgramHarness& h, CWnd* dialog, int id) {
  return static_cast<int>(h.Send(dialog->GetDlgItem(id)->GetSafeHwnd(), LVM_GETITEMCOUNT));
}

// The first column of every row, read through the program's thread.
std::vector<std::string> PeerRows(ProgramHarness& h, CListCtrl* list) {
  std::vector<std::string> rows;
  const int n = static_cast<int>(h.Send(list->GetSafeHwnd(), LVM_GETITEMCOUNT));
  for (int i = 0; i < n; ++i) {
    char text[64] = {};
    LVITEM item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    h.Send(list->GetSafeHwnd(), LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    rows.emplace_back(text);
  }
  return rows;
}

TEST(HtSettingPage, ShowsAndSendsTheCapabilityAndStoresItOnApply) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartWithPage(h);
    ClearLog();
    ShowPage(h);
    // No "BACapability" yet: the page's defaults go to the driver as it shows.
    ASSERT_EQ(SetsOf(kCapabilitySet).size(), 1u);
    EXPECT_EQ(SetsOf(kCapabilitySet)[0], (Bytes{32, 32, 1, 0, 1, 0, 3, 1}));

    CComboBox* density = static_cast<CComboBox*>(Page()->GetDlgItem(IDC_HT_DENSITY));
    h.Send(density->GetSafeHwnd(), CB_SETCURSEL, 5);
    Click(h, Page(), IDC_HT_APPLY);
    EXPECT_EQ(SetsOf(kCapabilitySet).back(), (Bytes{32, 32, 1, 5, 1, 0, 3, 1}));
    DWORD expected = 32 | (32 << 8);
    for (int bit : {16, 17, 19, 21, 22, 24, 25}) expected |= 1u << bit;
    EXPECT_EQ(StoredCapability(), expected);
    const auto driver = sim::Drivers::get().adapter()->state().blockAck.capability;
    EXPECT_EQ(Bytes(driver.begin(), driver.end()), (Bytes{32, 32, 1, 5, 1, 0, 3, 1}));

    // Showing the page again reads the stored word back.
    h.Post(Main()->GetStatusBarButton()->GetSafeHwnd(), BM_CLICK);
    ShowPage(h);
    EXPECT_EQ(std::string(Page()->m_strMpduDensity), "5");
    EXPECT_EQ(SetsOf(kCapabilitySet).back(), (Bytes{32, 32, 1, 5, 1, 0, 3, 1}));
    h.Stop();
  });
}

TEST(HtSettingPage, EnablesTheSessionControlsByAggregationAndSetupMode) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartWithPage(h);
    ShowPage(h);
    const int sessionButtons[] = {IDC_HT_ORIGINATOR_ADD, IDC_HT_ORIGINATOR_DELETE, IDC_HT_RECIPIENT_DELETE};
    // Automatic setup: the session buttons are off.
    for (int id : sessionButtons) EXPECT_FALSE(Enabled(Page(), id)) << id;
    // A click on Manual alone changes nothing until Apply.
    Click(h, Page(), IDC_HT_BA_MANUAL);
    for (int id : sessionButtons) EXPECT_FALSE(Enabled(Page(), id)) << id;
    Click(h, Page(), IDC_HT_APPLY);
    for (int id : sessionButtons) EXPECT_TRUE(Enabled(Page(), id)) << id;
    // Back to Auto: a click on a check box applies the rule too.
    Click(h, Page(), IDC_HT_BA_AUTO);
    for (int id : sessionButtons) EXPECT_TRUE(Enabled(Page(), id)) << id;
    Click(h, Page(), IDC_HT_AMSDU);
    for (int id : sessionButtons) EXPECT_FALSE(Enabled(Page(), id)) << id;
    // A-MSDU off greys its size.
    EXPECT_FALSE(Enabled(Page(), IDC_HT_AMSDU_3839));

    // Aggregation off: setup, density and every session button are off; byte 2 carries 2.
    ClearLog();
    Click(h, Page(), IDC_HT_BA_MANUAL);
    Click(h, Page(), IDC_HT_MPDU_AGGREGATION);
    Click(h, Page(), IDC_HT_APPLY);
    for (int id : {IDC_HT_BA_MANUAL, IDC_HT_BA_AUTO, IDC_HT_DENSITY, IDC_HT_ORIGINATOR_ADD, IDC_HT_RECIPIENT_DELETE}) {
      EXPECT_FALSE(Enabled(Page(), id)) << id;
    }
    ASSERT_FALSE(SetsOf(kCapabilitySet).empty());
    EXPECT_EQ(SetsOf(kCapabilitySet).back(), (Bytes{32, 32, 2, 0, 0, 0, 3, 0}));
    h.Stop();
  });
}

TEST(HtSettingPage, ListsTheSessionsPerPeerAndTid) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    scenario["adapter"]["blockAck"] = {
        {"peers", {"00-22-6B-4D-90-13"}},
        {"sessions", {{{"peer", "00-22-6B-4D-90-13"}, {"side", "originator"}, {"tid", 0}, {"window", 32}},
                      {{"peer", "00-22-6B-4D-90-13"}, {"side", "originator"}, {"tid", 2}, {"window", 32}},
                      {{"peer", "00-22-6B-4D-90-13"}, {"side", "recipient"}, {"tid", 6}, {"window", 8}}}}};
    ProgramHarness h(scenario);
    StartWithPage(h);
    ShowPage(h);
    h.Advance(1000);
    ASSERT_EQ(Page()->m_OriginatorRows.size(), 1u);
    EXPECT_EQ(ItemCount(h, Page(), IDC_HT_ORIGINATOR_LIST), 1);
    const std::vector<std::string> originator = {"00-22-6B-4D-90-13", "32", "-", "32", "-", "-", "-", "-", "-"};
    for (int column = 0; column < 9; ++column) {
      EXPECT_EQ(Cell(h, Page(), IDC_HT_ORIGINATOR_LIST, 0, column), originator[column]) << column;
    }
    EXPECT_EQ(Cell(h, Page(), IDC_HT_RECIPIENT_LIST, 0, 7), "8");
    EXPECT_EQ(Cell(h, Page(), IDC_HT_RECIPIENT_LIST, 0, 1), "-");
    // Eight records per entry, active where a session runs.
    ASSERT_EQ(Page()->GetOriginatorBaRecords().size(), 8u);
    EXPECT_EQ(Page()->GetOriginatorBaRecords()[2].Active, 1u);
    EXPECT_EQ(Page()->GetOriginatorBaRecords()[1].Active, 0u);
    h.Stop();
  });
}

TEST(BlockAckPanes, AddSendsTheAddbaRequestForTheChosenPeer) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartWithPage(h);
    ConnectHome(h);
    ShowPage(h);
    ChooseManualSetup(h);
    Click(h, Page(), IDC_HT_ORIGINATOR_ADD);
    ASSERT_TRUE(AddPane()->IsWindowVisible());
    CListCtrl* peers = static_cast<CListCtrl*>(AddPane()->GetDlgItem(IDC_BA_PEERS));
    // The access point the station is associated with comes first, selected.
    const std::vector<std::string> rows = PeerRows(h, peers);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], kHomeBssid);
    EXPECT_EQ(rows[1], "00-1F-3A-52-7C-2E");
    EXPECT_EQ(rows[2], "00-22-6B-4D-90-13");
    EXPECT_EQ(h.Send(peers->GetSafeHwnd(), LVM_GETSELECTEDCOUNT), 1);
    EXPECT_EQ(h.Send(peers->GetSafeHwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);

    ClearLog();
    SelectRow(h, peers, 2);
    h.Send(AddPane()->GetDlgItem(IDC_BA_TID)->GetSafeHwnd(), CB_SETCURSEL, 5);
    Type(h, AddPane(), IDC_BA_WINDOW, "64");
    Click(h, AddPane(), IDC_PANE_OK);
    ASSERT_EQ(SetsOf(kAddBa).size(), 1u);
    EXPECT_EQ(SetsOf(kAddBa)[0], (Bytes{0, 0x00, 0x22, 0x6B, 0x4D, 0x90, 0x13, 5, 64, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(AddPane()->IsWindowVisible()) << "the drawer is back on the link status";
    h.Advance(1000);
    EXPECT_EQ(Cell(h, Page(), IDC_HT_ORIGINATOR_LIST, 0, 0), "00-22-6B-4D-90-13");
    EXPECT_EQ(Cell(h, Page(), IDC_HT_ORIGINATOR_LIST, 0, 6), "64");
    h.Stop();
  });
}

struct PeerOrderCase {
  const char* name;
  UINT opener;  // the 802.11n page's button that opens the pane
  int pane;
};

void PrintTo(const PeerOrderCase& c, std::ostream* os) { *os << c.name; }

class BlockAckPeerOrder : public ::testing::TestWithParam<PeerOrderCase> {};

// A driver that learnt of other stations before the association lists the access point among
// them; both panes still offer it first, selected, and the others in the driver's order.
TEST_P(BlockAckPeerOrder, TheCurrentAccessPointComesFirstWhereverTheDriverListsIt) {
  const PeerOrderCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    scenario["adapter"]["blockAck"]["peers"] = {"00-1F-3A-52-7C-2E", kHomeBssid, "00-22-6B-4D-90-13"};
    ProgramHarness h(scenario);
    StartWithPage(h);
    ConnectHome(h);
    ShowPage(h);
    ChooseManualSetup(h);
    Click(h, Page(), static_cast<int>(c.opener));
    CWnd* pane = Main()->GetLowerPane(c.pane);
    ASSERT_TRUE(pane->IsWindowVisible());
    CListCtrl* peers = static_cast<CListCtrl*>(pane->GetDlgItem(IDC_BA_PEERS));
    EXPECT_EQ(PeerRows(h, peers), (std::vector<std::string>{kHomeBssid, "00-1F-3A-52-7C-2E", "00-22-6B-4D-90-13"}));
    EXPECT_EQ(h.Send(peers->GetSafeHwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(Panes, BlockAckPeerOrder,
                         ::testing::Values(PeerOrderCase{"Add", IDC_HT_ORIGINATOR_ADD, kPaneAddBlockAck},
                                           PeerOrderCase{"Delete", IDC_HT_RECIPIENT_DELETE, kPaneDeleteBlockAck}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlockAckPanes, ThePeerListHoldsAtMost32AddressesAndNoZeroOne) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    nlohmann::json peers = nlohmann::json::array();
    for (int i = 0; i < 40; ++i) {
      char mac[32];
      std::snprintf(mac, sizeof mac, "00-22-6B-00-00-%02X", i);
      peers.push_back(i == 3 ? std::string("00-00-00-00-00-00") : std::string(mac));
    }
    scenario["adapter"]["blockAck"] = {{"peers", peers}};
    ProgramHarness h(scenario);
    StartOnManualPage(h);
    Click(h, Page(), IDC_HT_ORIGINATOR_ADD);
    const std::vector<std::string> rows = PeerRows(h, static_cast<CListCtrl*>(AddPane()->GetDlgItem(IDC_BA_PEERS)));
    // The driver counts 40; its record holds the first 32, one of them all zeros.
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows.front(), "00-22-6B-00-00-00");
    EXPECT_EQ(rows.back(), "00-22-6B-00-00-1F");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "00-00-00-00-00-00"), 0);
    h.Stop();
  });
}

TEST(BlockAckPanes, AWindowSizeThatIsNoNumberSendsNothing) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnManualPage(h);
    Click(h, Page(), IDC_HT_ORIGINATOR_ADD);
    ClearLog();
    for (const char* typed : {"6x", "300"}) {
      Type(h, AddPane(), IDC_BA_WINDOW, typed);
      Click(h, AddPane(), IDC_PANE_OK);
      const HWND prompt = plat::ActiveMessageBox();
      ASSERT_NE(prompt, nullptr) << typed;
      h.Post(prompt, WM_COMMAND, IDOK);
      EXPECT_TRUE(SetsOf(kAddBa).empty()) << typed << ": the size the pane had before is not sent";
      EXPECT_TRUE(AddPane()->IsWindowVisible()) << typed;
    }
    h.Stop();
  });
}

TEST(BlockAckPanes, WithoutAChosenPeerTheUserIsAskedForOne) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    scenario["adapter"].erase("blockAck");
    ProgramHarness h(scenario);
    StartOnManualPage(h);
    ClearLog();
    // No peers at all.
    Click(h, Page(), IDC_HT_ORIGINATOR_ADD);
    Click(h, AddPane(), IDC_PANE_OK);
    EXPECT_EQ(AnswerMessage(h), "Please choose BSSID");
    EXPECT_TRUE(AddPane()->IsWindowVisible());
    EXPECT_TRUE(SetsOf(kAddBa).empty());
    h.Stop();
  });
}

TEST(BlockAckPanes, DeleteReadsThePeerOnlyFromASelectedRow) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnManualPage(h);
    Click(h, Page(), IDC_HT_RECIPIENT_DELETE);
    ASSERT_TRUE(DeletePane()->IsWindowVisible());
    CListCtrl* peers = static_cast<CListCtrl*>(DeletePane()->GetDlgItem(IDC_BA_PEERS));
    ASSERT_FALSE(PeerRows(h, peers).empty());
    SelectRow(h, peers, -1);
    ClearLog();
    Click(h, DeletePane(), IDC_PANE_OK);
    EXPECT_EQ(AnswerMessage(h), "Please choose BSSID");
    EXPECT_TRUE(SetsOf(kDelBa).empty());
    h.Stop();
  });
}

TEST(BlockAckPanes, DeleteAllOnTheRecipientSideAndThenOneTid) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnManualPage(h);
    h.Advance(1000);
    ASSERT_EQ(Page()->m_RecipientRows.size(), 1u);
    // "-All" stays hidden on the bar of the page; its command still opens the pane.
    ClearLog();
    h.Post(Page()->GetSafeHwnd(), WM_COMMAND, IDC_HT_RECIPIENT_DELETE_ALL);
    ASSERT_TRUE(DeletePane()->IsWindowVisible());
    EXPECT_FALSE(DeletePane()->GetDlgItem(IDC_BA_TID)->IsWindowVisible());
    EXPECT_EQ(DeletePane()->m_Records.size(), 8u) << "the recipient records are copied";
    h.Send(DeletePane()->GetDlgItem(IDC_BA_TID)->GetSafeHwnd(), CB_SETCURSEL, 3);
    SelectRow(h, static_cast<CListCtrl*>(DeletePane()->GetDlgItem(IDC_BA_PEERS)), 1);
    Click(h, DeletePane(), IDC_PANE_OK);
    ASSERT_EQ(SetsOf(kDelBa).size(), 1u);
    EXPECT_EQ(SetsOf(kDelBa)[0], (Bytes{1, 0x00, 0x22, 0x6B, 0x4D, 0x90, 0x13, 3, 0, 0, 0, 0, 1, 0}));
    h.Advance(1000);
    EXPECT_TRUE(Page()->m_RecipientRows.empty());

    Click(h, Page(), IDC_HT_RECIPIENT_DELETE);
    EXPECT_TRUE(DeletePane()->GetDlgItem(IDC_BA_TID)->IsWindowVisible());
    EXPECT_TRUE(DeletePane()->GetDlgItem(IDC_BA_TID_LABEL)->IsWindowVisible());
    h.Stop();
  });
}

// Requests for different peers or TIDs are different targets: a retry waiting for one does
// not swallow a request for another, and each reaches the driver.
TEST(BlockAckPanes, EveryTargetReachesTheDriverWhileARetryWaits) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnManualPage(h);
    sim::Drivers::get().adapter()->faults().failNext(kAddBa, 1, ERROR_GEN_FAILURE);
    ClearLog();
    for (int tid : {1, 2}) {
      Click(h, Page(), IDC_HT_ORIGINATOR_ADD);
      h.Send(AddPane()->GetDlgItem(IDC_BA_TID)->GetSafeHwnd(), CB_SETCURSEL, static_cast<WPARAM>(tid));
      Click(h, AddPane(), IDC_PANE_OK);
    }
    h.Advance(2000);
    const auto state = sim::Drivers::get().adapter()->state().blockAck;
    BYTE peer[6] = {0x00, 0x1F, 0x3A, 0x52, 0x7C, 0x2E};
    sim::MacAddress mac;
    std::copy(peer, peer + 6, mac.begin());
    const auto it = state.sessions.find({0, mac});
    ASSERT_NE(it, state.sessions.end());
    EXPECT_TRUE(it->second.contains(1)) << "the failed request was retried";
    EXPECT_TRUE(it->second.contains(2));
    EXPECT_EQ(SetsOf(kAddBa).size(), 3u) << "TID 1, TID 2, then TID 1 again";
    h.Stop();
  });
}

}  // namespace

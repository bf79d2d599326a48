// The Network page, the link status view and the access-point details in the running
// program on the default machine: what the user reads after a scan, after a connect and with
// the radio off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "mainwnd/CAPDetailInfoDlg.h"
#include "mainwnd/CLinkStatusDlg.h"
#include "mainwnd/CPage80211nDlg.h"
#include "mainwnd/CPageCCXDlg.h"
#include "mainwnd/CPageGeneralDlg.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CPageWPSStatusDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "platform/kits/QuickListCell.h"
#include "sim/driver/Drivers.h"
#include "sim/wlan/WlanService.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RunOnUi.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

CSkylet2007Dlg* Main() { return g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr; }
CPageSiteSurveyDlg* Survey() { return Main() != nullptr ? Main()->GetSiteSurveyPage() : nullptr; }

// The text the list shows in one cell of the Network page.
std::string Cell(ProgramHarness& h, int item, int column) {
  QuickListCell cell;
  cell.nItem = item;
  cell.nSubItem = column;
  h.Send(Survey()->GetSafeHwnd(), WMU_LIST_CELL_REQUEST, IDC_SURVEY_LIST, reinterpret_cast<LPARAM>(&cell));
  return std::string(cell.strText);
}

const SurveyRow* RowOf(const std::string& ssid) {
  for (const SurveyRow& r : Survey()->Rows()) {
    if (std::string(r.Ssid) == ssid) return &r;
  }
  return nullptr;
}

void Click(ProgramHarness& h, CWnd* parent, int id) { h.Send(parent->GetDlgItem(id)->GetSafeHwnd(), BM_CLICK); }

void ConnectTo(ProgramHarness& h, const applyconfig_test::KeyValues& profile) {
  applyconfig_test::WriteConfig(profile);
  applyconfig_test::Reapply(h);
  h.Advance(4000);
}

// The receive byte counter of the driver's link record.
std::uint32_t ReceivedBytes() {
  std::vector<std::uint8_t> record(20, 0);
  std::uint32_t returned = 0;
  EXPECT_EQ(sim::Drivers::get().adapter()->request(0xFF0C0009, record, returned), 0u);
  std::uint32_t rx = 0;
  std::memcpy(&rx, record.data() + 12, 4);
  return rx;
}

const applyconfig_test::KeyValues kHome = {{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"}, {"AuthMode", "7"},
                                           {"CipherMode", "6"}, {"WPAPSK", "amber-lantern-42"}};

TEST(NetworkPage, ListsTheNeighbourhoodAndSortsItOnRequest) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    ASSERT_NE(Survey(), nullptr);
    h.Advance(6000);
    const std::vector<SurveyRow>& rows = Survey()->Rows();
    ASSERT_GE(rows.size(), 6u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
      EXPECT_LE(rows[i - 1].Ssid.CompareNoCase(rows[i].Ssid), 0) << "sorted by SSID at " << i;
    }
    const SurveyRow* home = RowOf("Lindqvist-Home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->Secured, 1);
    EXPECT_EQ(home->Wps, 1);
    EXPECT_EQ(home->Ht, 1);
    EXPECT_EQ(std::string(home->Channel), "6");
    const SurveyRow* cafe = RowOf("Bramble Cafe");
    ASSERT_NE(cafe, nullptr);
    EXPECT_EQ(cafe->Secured, 0);

    // Sorting by signal waits for the next tick without a scan, then puts the strongest first.
    Click(h, Survey(), IDC_SURVEY_SORT_SIGNAL);
    EXPECT_FALSE(Survey()->GetDlgItem(IDC_SURVEY_RESCAN)->IsWindowEnabled());
    h.Advance(2000);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].Rssi, rows[i].Rssi);
    EXPECT_TRUE(Survey()->GetDlgItem(IDC_SURVEY_RESCAN)->IsWindowEnabled());

    // Signal as percent, or as dBm with the box checked.
    const int row = static_cast<int>(std::find_if(rows.begin(), rows.end(), [](const SurveyRow& r) {
                                       return std::string(r.Ssid) == "Lindqvist-Home";
                                     }) - rows.begin());
    EXPECT_EQ(Cell(h, row, 9), std::to_string(RssiToPercent(rows[static_cast<std::size_t>(row)].Rssi)) + "%");
    Click(h, Survey(), IDC_SURVEY_SHOW_DBM);
    EXPECT_EQ(Cell(h, row, 9), std::to_string(rows[static_cast<std::size_t>(row)].Rssi) + " dBm");
    h.Stop();
  });
}

// A left click in the middle of the page's control, as the pointer makes it.
void PointerClick(ProgramHarness& h, CWnd* parent, int id) {
  const HWND hwnd = parent->GetDlgItem(id)->GetSafeHwnd();
  RECT r{};
  GetClientRect(hwnd, &r);
  plat::ClickAt(hwnd, (r.right - r.left) / 2, (r.bottom - r.top) / 2);
  h.Idle();
}

bool SortedBy(int mode) {
  const std::vector<SurveyRow>& rows = Survey()->Rows();
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const SurveyRow& a = rows[i - 1];
    const SurveyRow& b = rows[i];
    if (mode == 0 && a.Ssid.CompareNoCase(b.Ssid) > 0) return false;
    if (mode == 1 && std::atoi(a.Channel) > std::atoi(b.Channel)) return false;
    if (mode == 2 && a.Rssi < b.Rssi) return false;
  }
  return true;
}

// The sort radios are one group: every click re-sorts, in any order and back again, and the
// arrow keys move the focus round the three radios without leaving them.
TEST(NetworkPage, EveryClickOnASortRadioSortsTheListAgain) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    ASSERT_GE(Survey()->Rows().size(), 6u);
    ASSERT_TRUE(SortedBy(0));
    ASSERT_FALSE(SortedBy(1)) << "the neighbourhood's SSID order is not its channel order";
    ASSERT_FALSE(SortedBy(2)) << "nor its signal order";
    const int radios[] = {IDC_SURVEY_SORT_SSID, IDC_SURVEY_SORT_CHANNEL, IDC_SURVEY_SORT_SIGNAL};
    for (int mode : {1, 2, 0, 1, 0, 2}) {
      PointerClick(h, Survey(), radios[mode]);
      h.Advance(2000);
      EXPECT_TRUE(SortedBy(mode)) << "after a click on sort mode " << mode;
      for (int other = 0; other < 3; ++other) {
        EXPECT_EQ(h.Send(Survey()->GetDlgItem(radios[other])->GetSafeHwnd(), BM_GETCHECK),
                  other == mode ? BST_CHECKED : BST_UNCHECKED)
            << "radio " << other << " after a click on " << mode;
      }
    }

    // The keyboard on the group, its focus on Signal (checked last; a sort hands the focus
    // away while it holds the radios back): Right wraps to SSID, Left goes back to Signal, Up
    // to Channel; Space there sorts by channel.
    const auto focus = [&] {
      HWND focused = nullptr;
      testsupport::RunOnUi(h, [&focused] { focused = GetFocus(); });
      return focused;
    };
    const auto radio = [&radios](int mode) { return Survey()->GetDlgItem(radios[mode])->GetSafeHwnd(); };
    testsupport::RunOnUi(h, [&] { SetFocus(radio(2)); });
    ASSERT_EQ(focus(), radio(2));
    const struct {
      UINT key;
      int focused;
    } keys[] = {{VK_RIGHT, 0}, {VK_LEFT, 2}, {VK_UP, 1}};
    for (const auto& k : keys) {
      plat::PressKey(k.key);
      h.Idle();
      EXPECT_EQ(focus(), radio(k.focused)) << "key " << k.key;
    }
    plat::PressKey(VK_SPACE);
    h.Advance(2000);
    EXPECT_TRUE(SortedBy(1));
    EXPECT_EQ(h.Send(radio(1), BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(h.Send(radio(2), BM_GETCHECK), BST_UNCHECKED);
    h.Stop();
  });
}

// The whole answer the page gives for one cell.
QuickListCell CellAnswer(ProgramHarness& h, int item, int column) {
  QuickListCell cell;
  cell.nItem = item;
  cell.nSubItem = column;
  h.Send(Survey()->GetSafeHwnd(), WMU_LIST_CELL_REQUEST, IDC_SURVEY_LIST, reinterpret_cast<LPARAM>(&cell));
  return cell;
}

int ItemOf(const std::string& ssid) {
  const std::vector<SurveyRow>& rows = Survey()->Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (std::string(rows[i].Ssid) == ssid) return static_cast<int>(i);
  }
  return -1;
}

// The images of columns 0 (connected), 2 (network type), 4 to 7 (a, b, g, n) and 8 (WPS, else
// the key); -1 for a cell without one.
struct ImageRow {
  const char* ssid;
  int images[9];  // by column; columns 1 and 3 hold texts
};

TEST(NetworkPage, TheIconColumnsFollowEachNetwork) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    ConnectTo(h, kHome);
    h.Advance(2000);
    constexpr int x = -1;
    const ImageRow table[] = {
        // Connected, an access point, 2.4 GHz OFDM, HT, WPS and secured: WPS wins over the key.
        {"Lindqvist-Home", {6, x, 1, x, x, 3, 4, 9, 8}},
        {"Haverford", {x, x, 1, x, x, 3, 4, x, 8}},
        {"Bramble Cafe", {x, x, 1, x, x, 3, 4, x, x}},
        // Rates of 802.11b only: b without g.
        {"Workshop-WEP", {x, x, 1, x, x, 3, x, x, 5}},
        {"LAN-Party", {x, x, 0, x, x, 3, 4, x, x}},
        {"NV-Setup-3F2A", {x, x, 1, x, x, 3, 4, x, 8}},
    };
    for (const ImageRow& row : table) {
      const int item = ItemOf(row.ssid);
      ASSERT_GE(item, 0) << row.ssid;
      for (int column : {0, 2, 4, 5, 6, 7, 8}) {
        EXPECT_EQ(CellAnswer(h, item, column).nImage, row.images[column]) << row.ssid << " column " << column;
      }
    }
    h.Stop();
  });
}

// The signal bar's colour by the percentage, on each side of each threshold.
TEST(NetworkPage, TheSignalBarColourChangesAboveEachThreshold) {
  RunInFreshProcess([] {
    struct Bar {
      int dbm;
      int percent;
      COLORREF colour;
    };
    const Bar bars[] = {{-60, 76, 0xC87814}, {-61, 73, 0x46F064}, {-69, 52, 0x46F064},
                        {-70, 50, 0x32E6FA}, {-79, 26, 0x32E6FA}, {-80, 24, 0x2828F0}};
    nlohmann::json scenario = testsupport::DefaultScenario();
    nlohmann::json& networks = scenario["world"]["networks"];
    int n = 0;
    for (const Bar& b : bars) {
      char bssid[32];
      std::snprintf(bssid, sizeof bssid, "00-50-C2-00-10-%02X", n++);
      networks.push_back({{"id", "bar" + std::to_string(-b.dbm)}, {"ssid", "bar" + std::to_string(-b.dbm)},
                          {"bssid", bssid}, {"channel", 11}, {"signal", b.dbm}});
    }
    ProgramHarness h(scenario);
    h.Start();
    h.Advance(6000);
    for (const Bar& b : bars) {
      const std::string ssid = "bar" + std::to_string(-b.dbm);
      const int item = ItemOf(ssid);
      ASSERT_GE(item, 0) << ssid;
      ASSERT_EQ(Survey()->Rows()[static_cast<std::size_t>(item)].Rssi, b.dbm) << ssid;
      const QuickListCell cell = CellAnswer(h, item, 10);
      EXPECT_TRUE(cell.bProgress) << ssid;
      EXPECT_EQ(cell.nProgressMax, 100);
      EXPECT_EQ(cell.nProgressValue, b.percent) << ssid;
      EXPECT_EQ(cell.nProgressEdge, 3u);
      EXPECT_EQ(cell.crProgress, b.colour) << ssid << " at " << b.percent << "%";
    }
    h.Stop();
  });
}

TEST(NetworkPage, MarksTheConnectedNetworkAndEmptiesWithTheRadioOff) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    ConnectTo(h, kHome);
    h.Advance(2000);
    const SurveyRow* home = RowOf("Lindqvist-Home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->Connected, 1);
    for (const SurveyRow& r : Survey()->Rows()) {
      if (&r != home) {
        EXPECT_EQ(r.Connected, 0) << std::string(r.Ssid);
      }
    }

    // The radio-off notification rebuilds the list from the aged entries once more; the tick
    // after it empties the list.
    h.Send(Main()->m_pBtnRadio->GetSafeHwnd(), BM_CLICK);
    h.Advance(4000);
    EXPECT_TRUE(Survey()->Rows().empty());
    EXPECT_FALSE(g_bScanInProgress) << "the scan the service refused is not waited for";
    for (int id : {IDC_SURVEY_RESCAN, IDC_SURVEY_SORT_SSID, IDC_SURVEY_CONNECT, IDC_SURVEY_ADD_PROFILE}) {
      EXPECT_FALSE(Survey()->GetDlgItem(id)->IsWindowEnabled()) << id;
    }
    h.Stop();
  });
}

// The tick that reads the link through the driver's OIDs does the rest of the regular tick's
// work too: with its timer stopped, only it can notice the radio going off and empty the list.
TEST(NetworkPage, TheOidTickFollowsTheRadioAndEmptiesTheList) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    ASSERT_FALSE(Survey()->Rows().empty());
    testsupport::RunOnUi(h, [] { Survey()->KillTimer(IDT_SURVEY_TICK); });
    applyconfig_test::ServiceWatch service;
    ASSERT_EQ(service.SetSoftwareRadio(false), static_cast<DWORD>(ERROR_SUCCESS));
    h.Advance(500);
    testsupport::RunOnUi(h, [] { Survey()->LegacyTick(); });
    EXPECT_FALSE(g_bRadioOn);
    EXPECT_TRUE(Survey()->Rows().empty()) << "a radio that is off lists nothing";

    // On again with a rebuild pending: the tick rebuilds the list once no scan runs.
    ASSERT_EQ(service.SetSoftwareRadio(true), static_cast<DWORD>(ERROR_SUCCESS));
    h.Advance(6000);
    testsupport::RunOnUi(h, [] {
      Survey()->m_bRefreshing = TRUE;
      Survey()->LegacyTick();
    });
    EXPECT_TRUE(g_bRadioOn);
    EXPECT_FALSE(Survey()->m_bRefreshing);
    EXPECT_FALSE(Survey()->Rows().empty()) << "rebuilt from the aged list";
    h.Stop();
  });
}

TEST(LinkStatus, ShowsTheLinkOfAWpa2Network) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    ConnectTo(h, kHome);
    h.Send(Main()->GetStatusBarButton()->GetSafeHwnd(), BM_CLICK);
    h.Advance(6000);
    HWND page = Main()->m_pStatusPage->GetSafeHwnd();
    ASSERT_TRUE(Main()->m_pStatusPage->IsWindowVisible());
    EXPECT_EQ(h.DlgItemText(page, IDC_LINK_STATUS).rfind("Lindqvist-Home <--> ", 0), 0u) << h.DlgItemText(page, IDC_LINK_STATUS);
    // An 802.11n link also names its central channel.
    EXPECT_EQ(h.DlgItemText(page, IDC_LINK_CHANNEL), "6 <--> 2437 MHz; central channel : 6");
    EXPECT_EQ(h.DlgItemText(page, IDC_LINK_AUTH), "WPA2-PSK");
    EXPECT_EQ(h.DlgItemText(page, IDC_LINK_ENCRYPTION), "AES");
    EXPECT_EQ(h.DlgItemText(page, IDC_LINK_NETWORK_TYPE), "Infrastructure");
    EXPECT_EQ(h.DlgItemText(page, IDC_LINK_IP).rfind("192.168.", 0), 0u) << h.DlgItemText(page, IDC_LINK_IP);
    EXPECT_EQ(h.DlgItemText(page, IDC_LINK_MASK), "255.255.255.0");
    EXPECT_NE(h.DlgItemText(page, IDC_LINK_TX_RATE).find("Mbps"), std::string::npos);
    // The link's steady traffic over one period, as the driver's counters moved in it.
    const std::uint32_t received = ReceivedBytes();
    h.Advance(2000);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.3f Mbps", (ReceivedBytes() - received) / 250.0 / 1000.0);
    EXPECT_EQ(h.DlgItemText(page, IDC_LINK_RX_THROUGHPUT), expected);
    EXPECT_EQ(std::string(g_strLinkStatusSsid), "Lindqvist-Home");
    h.Stop();
  });
}

struct NotConnectedCase {
  const char* name;
  void (*arrange)(ProgramHarness&);
  const char* status;
};

void PrintTo(const NotConnectedCase& c, std::ostream* os) { *os << c.name; }

class LinkStatusNotConnected : public ::testing::TestWithParam<NotConnectedCase> {};

TEST_P(LinkStatusNotConnected, SaysWhyAndShowsNothingElse) {
  const NotConnectedCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(4000);
    c.arrange(h);
    h.Send(Main()->GetStatusBarButton()->GetSafeHwnd(), BM_CLICK);
    h.Advance(4000);
    HWND page = Main()->m_pStatusPage->GetSafeHwnd();
    EXPECT_EQ(h.DlgItemText(page, IDC_LINK_STATUS), c.status);
    for (int id : {IDC_LINK_CHANNEL, IDC_LINK_AUTH, IDC_LINK_ENCRYPTION, IDC_LINK_IP, IDC_LINK_TX_RATE}) {
      EXPECT_EQ(h.DlgItemText(page, id), "") << id;
    }
    EXPECT_EQ(std::string(g_strLinkStatusSsid), "");
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(
    States, LinkStatusNotConnected,
    ::testing::Values(NotConnectedCase{"Disconnected", [](ProgramHarness&) {}, "Disconnected"},
                      NotConnectedCase{"RadioOff",
                                       [](ProgramHarness& h) {
                                         h.Send(Main()->m_pBtnRadio->GetSafeHwnd(), BM_CLICK);
                                         h.Advance(2000);
                                       },
                                       "RF OFF"},
                      // The driver says the switch is off while the service still holds the link.
                      NotConnectedCase{"HardwareRadioOffWhileAssociated",
                                       [](ProgramHarness& h) {
                                         ConnectTo(h, kHome);
                                         sim::Drivers::get().adapter()->update(
                                             [](sim::AdapterState& s) { s.linkState = 2; });
                                       },
                                       "RF OFF"},
                      NotConnectedCase{"ServiceStopped", [](ProgramHarness&) { sim::WlanService::get().stop(); },
                                       "AutoConfig service is disable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccessPointDetails, DecodeAnHtNetworkWithWpsAndAHiddenLegacyOne) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    CAPDetailInfoDlg* details = static_cast<CAPDetailInfoDlg*>(Main()->GetLowerPane(kPaneApDetail));
    ASSERT_NE(details, nullptr);
    CPageSiteSurveyDlg* survey = Survey();
    const SurveyRow* home = RowOf("Lindqvist-Home");
    ASSERT_NE(home, nullptr);
    details->m_pBss = survey->EntryOf(*home);
    h.Send(details->GetSafeHwnd(), WM_SHOWWINDOW, TRUE, 0);
    EXPECT_EQ(std::string(details->m_pGeneralPage->m_strSsid), "Lindqvist-Home");
    EXPECT_EQ(std::string(details->m_pGeneralPage->m_strChannel), "6 <--> 2437 MHz");
    EXPECT_EQ(std::string(details->m_pGeneralPage->m_strNetworkType), "Infrastructure");
    EXPECT_EQ(std::string(details->m_pGeneralPage->m_strAuth), "WPA2-PSK");
    EXPECT_NE(std::string(details->m_pWpsPage->m_strTexts[5]), "");  // the WPS state
    EXPECT_NE(std::string(details->m_p80211nPage->Rows()[1].strValue), "n/a");

    const SurveyRow* hidden = nullptr;
    for (const SurveyRow& r : survey->Rows()) {
      if (r.Ssid.IsEmpty() && r.Ht == 0) hidden = &r;
    }
    ASSERT_NE(hidden, nullptr);
    details->m_pBss = survey->EntryOf(*hidden);
    h.Send(details->GetSafeHwnd(), WM_SHOWWINDOW, TRUE, 0);
    EXPECT_EQ(std::string(details->m_pGeneralPage->m_strSsid), "Hidden");
    EXPECT_EQ(std::string(details->m_p80211nPage->Rows()[1].strValue), "n/a");
    EXPECT_EQ(details->m_p80211nPage->Rows().size(), 64u);
    EXPECT_EQ(std::string(details->m_pCcxPage->m_strCckm).empty(), false);
    h.Stop();
  });
}

// One network of the default machine as the details show it in the open drawer.
struct DetailCase {
  const char* name;
  const char* ssid;  // "" for a hidden network
  bool ht;           // which of the networks of that name
  const char* shownSsid;
  const char* encryption;
  const char* passwordIdItem;  // the WPS description's device password id; NULL: not checked
  const char* passwordIdShown;
  bool htTabShown;
};

void PrintTo(const DetailCase& c, std::ostream* os) { *os << c.name; }

class AccessPointDetailsInTheDrawer : public ::testing::TestWithParam<DetailCase> {};

// What the opener does: point the pane at the entry, show pane 4 and open the drawer.
void OpenDetails(ProgramHarness& h, NDIS_WLAN_BSSID_EX* entry) {
  testsupport::RunOnUi(h, [entry] {
    CAPDetailInfoDlg* details = static_cast<CAPDetailInfoDlg*>(Main()->GetLowerPane(kPaneApDetail));
    details->m_pBss = entry;
    g_pHideDlg->ShowLowerPane(kPaneApDetail);
    g_bLowerPaneOpen = 0;
    Main()->ToggleLowerPane();
  });
}

TEST_P(AccessPointDetailsInTheDrawer, ShowTheNetworkAndCloseBackToTheLinkStatus) {
  const DetailCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    CAPDetailInfoDlg* details = static_cast<CAPDetailInfoDlg*>(Main()->GetLowerPane(kPaneApDetail));
    const SurveyRow* row = nullptr;
    for (const SurveyRow& r : Survey()->Rows()) {
      if (std::string(r.Ssid) == c.ssid && (r.Ht == 1) == c.ht) row = &r;
    }
    ASSERT_NE(row, nullptr) << c.name;
    NDIS_WLAN_BSSID_EX* entry = Survey()->EntryOf(*row);
    if (c.passwordIdItem != nullptr) {
      CStringArray wps;
      CHideDlg::SplitString(CHideDlg::DescribeBss(entry, 2), ";", &wps);
      ASSERT_GT(wps.GetSize(), 1);
      ASSERT_EQ(std::string(wps[1]), c.passwordIdItem) << "the network advertises this password id";
    }
    OpenDetails(h, entry);
    ASSERT_TRUE(details->IsWindowVisible());
    EXPECT_FALSE(Main()->GetLowerPane(kPaneLinkStatus)->IsWindowVisible());
    const HWND general = details->m_pGeneralPage->GetSafeHwnd();
    EXPECT_EQ(h.DlgItemText(general, IDC_APG_SSID), c.shownSsid);
    EXPECT_EQ(h.DlgItemText(general, IDC_APG_ENCRYPTION), c.encryption);
    if (c.passwordIdItem != nullptr) {
      EXPECT_EQ(h.DlgItemText(details->m_pWpsPage->GetSafeHwnd(), IDC_APW_PASSWORD_ID), c.passwordIdShown);
    }
    EXPECT_EQ(details->m_pTabs[3]->IsWindowVisible() != FALSE, c.htTabShown);
    EXPECT_TRUE(details->m_pTabs[0]->IsWindowVisible());

    // Close shows pane 0 again.
    h.Send(details->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
    EXPECT_FALSE(details->IsWindowVisible());
    EXPECT_TRUE(Main()->GetLowerPane(kPaneLinkStatus)->IsWindowVisible());
    EXPECT_EQ(g_pHideDlg->m_nLowerPane, kPaneLinkStatus);
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Networks, AccessPointDetailsInTheDrawer,
    ::testing::Values(
        DetailCase{"HtWithWps", "Lindqvist-Home", true, "Lindqvist-Home", "AES", nullptr, nullptr, true},
        DetailCase{"HiddenLegacy", "", false, "Hidden", "TKIP", nullptr, nullptr, false},
        DetailCase{"WepHasNoCipherElement", "OakHill-Library", false, "OakHill-Library", "WEP", nullptr, nullptr,
                   false},
        DetailCase{"OpenHasNoPrivacy", "Bramble Cafe", false, "Bramble Cafe", "None", nullptr, nullptr, false},
        DetailCase{"UnknownPasswordIdShownEmpty", "Haverford", false, "Haverford", "TKIP+AES", "Unknown", "",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

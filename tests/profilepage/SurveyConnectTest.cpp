// Connecting from the Network page of the running program on the default machine, as the
// user does it: pick the network, press Connect, answer the editor or the prompt; each road
// ends with the simulated service connected to the network picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "mainwnd/CHiddenSsidDlg.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "platform/kernel/CodePage.h"
#include "platform/kits/QuickListCell.h"
#include "platform/user/UserSeams.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageNamePasswordDlg.h"
#include "profiles/CPageServerCertificationDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/CSecurityEditorDlg.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/profilepage/ProfilePageDriver.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RunOnUi.h"
#include "tests/support/Scenarios.h"
#include "tests/support/CaseName.h"

using applyconfig_test::ServiceWatch;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace profilepage_test {
namespace {

CPageSiteSurveyDlg* Survey() { return Main()->GetSiteSurveyPage(); }

// The survey's row of the network (the hidden one has no SSID: found by its BSSID).
int SurveyRow(const std::string& ssid, const BYTE* bssid = nullptr) {
  const auto& rows = Survey()->Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (bssid != nullptr ? memcmp(rows[i].Bssid, bssid, 6) == 0 : std::string(rows[i].Ssid) == ssid) {
      return static_cast<int>(i);
    }
  }
  ADD_FAILURE() << "no row for " << ssid;
  return -1;
}

void PickAndConnect(ProgramHarness& h, int row) {
  ASSERT_GE(row, 0);
  HWND list = Survey()->GetDlgItem(IDC_SURVEY_LIST)->GetSafeHwnd();
  plat::ClickAt(list, 60, CQuickList::kHeaderHeight + row * CQuickList::kRowHeight + CQuickList::kRowHeight / 2);
  h.Idle();
  h.Post(Survey()->GetDlgItem(IDC_SURVEY_CONNECT)->GetSafeHwnd(), BM_CLICK);
}

void TypeInto(ProgramHarness& h, CWnd* page, int id, const std::string& text) {
  const HWND edit = page->GetDlgItem(id)->GetSafeHwnd();
  h.Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

TEST(SurveyConnect, AnOpenNetworkIsStoredAsAProfileAndConnected) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    ServiceWatch service;
    PickAndConnect(h, SurveyRow("Bramble Cafe"));
    h.Advance(4000);
    EXPECT_EQ(service.ConnectedSsid(), "Bramble Cafe");
    EXPECT_EQ(ProfileKey("PROF1", "SSID"), "Bramble Cafe");
    EXPECT_FALSE(ProfileKey("PROF1", "ActiveTime").empty());
    EXPECT_EQ(StationKey("CurProfile"), "") << "the survey's connect leaves no profile current";
    const auto active = applyconfig_test::ActiveConfig();
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->record.UseBssid, 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(active->record.Ssid.Ssid), active->record.Ssid.SsidLength),
              "Bramble Cafe");
    EXPECT_EQ(active->record.AuthMode, 0u);
    EXPECT_EQ(active->record.Encryption, 1u);
    EXPECT_EQ(active->record.RtsThreshold, 2347u);
    EXPECT_EQ(active->record.Preamble, 2u);
    EXPECT_EQ(Survey()->m_pStationConfig, nullptr) << "the queue owns the record";
    h.Stop();
  });
}

// A WPA2-PSK network opens the prefilled editor and waits: Cancel ends the wait without a
// connect; OK with the key connects.
TEST(SurveyConnect, AWpa2PskNetworkConnectsOnlyAfterTheEditorSaved) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    ServiceWatch service;
    CProfileEditorDlg* editor = Main()->m_pProfileEditorPane;

    PickAndConnect(h, SurveyRow("Lindqvist-Home"));
    EXPECT_EQ(Survey()->m_nSecurityKind, 5);
    EXPECT_TRUE(IsWindowVisible(editor->GetSafeHwnd())) << "the prefilled editor is open";
    EXPECT_TRUE(IsWindowVisible(Page()->GetSafeHwnd())) << "over the Profile page";
    h.Post(editor->GetDlgItem(IDC_PANE_CANCEL)->GetSafeHwnd(), BM_CLICK);
    h.Advance(2000);
    EXPECT_FALSE(service.ConnectedSsid().has_value());
    EXPECT_EQ(Survey()->m_pStationConfig, nullptr) << "the cancelled connect's record is freed";

    PickAndConnect(h, SurveyRow("Lindqvist-Home"));
    TypeInto(h, editor->m_pSecurityTab, IDC_SEC_PSK, "amber-lantern-42");
    h.Post(editor->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
    h.Advance(4000);
    EXPECT_EQ(service.ConnectedSsid(), "Lindqvist-Home");
    EXPECT_EQ(ProfileKey("PROF1", "SSID"), "Lindqvist-Home");
    h.Stop();
  });
}

// A hidden WPA2-PSK network: the prompt takes its name, the security editor its key, and
// the record carrying both connects, by SSID.
TEST(SurveyConnect, AHiddenWpa2PskNetworkConnectsWithTheTypedNameAndKey) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    ServiceWatch service;
    const BYTE hidden[6] = {0x00, 0x26, 0x5A, 0xD4, 0x19, 0xE8};
    PickAndConnect(h, SurveyRow("Pinecrest-Private", hidden));
    CHiddenSsidDlg* prompt = Main()->m_pHiddenSsidPane;
    ASSERT_TRUE(IsWindowVisible(prompt->GetSafeHwnd()));
    TypeInto(h, prompt, IDC_HIDDEN_SSID_EDIT, "  Pinecrest-Private ");
    h.Post(prompt->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
    CSecurityEditorDlg* security = Main()->m_pSecurityEditorPane;
    ASSERT_TRUE(IsWindowVisible(security->GetSafeHwnd())) << "a secured hidden network asks for its security";
    TypeInto(h, security->m_pSecurityTab, IDC_SEC_PSK, "north-facing-window");
    h.Post(security->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
    h.Advance(4000);
    EXPECT_EQ(service.ConnectedSsid(), "Pinecrest-Private");
    const auto active = applyconfig_test::ActiveConfig();
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->record.UseBssid, 0u);
    EXPECT_EQ(active->record.Ssid.SsidLength, 17u) << "the typed name without its blanks";
    EXPECT_EQ(active->record.AuthMode, 7u);
    h.Stop();
  });
}


// The same road after a WPS connection: the connect is the user's own, so the WPS flag goes
// off in memory and in the station file, as on the other roads.
TEST(SurveyConnect, AHiddenSecuredNetworkAfterAWpsConnectionTurnsTheWpsFlagOff) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    ServiceWatch service;
    applyconfig_test::WriteConfig({{"WSC", "1"}});
    testsupport::RunOnUi(h, [] { g_bWscActive = TRUE; });
    const BYTE hidden[6] = {0x00, 0x26, 0x5A, 0xD4, 0x19, 0xE8};
    PickAndConnect(h, SurveyRow("Pinecrest-Private", hidden));
    CHiddenSsidDlg* prompt = Main()->m_pHiddenSsidPane;
    ASSERT_TRUE(IsWindowVisible(prompt->GetSafeHwnd()));
    TypeInto(h, prompt, IDC_HIDDEN_SSID_EDIT, "Pinecrest-Private");
    h.Post(prompt->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
    CSecurityEditorDlg* security = Main()->m_pSecurityEditorPane;
    ASSERT_TRUE(IsWindowVisible(security->GetSafeHwnd()));
    TypeInto(h, security->m_pSecurityTab, IDC_SEC_PSK, "north-facing-window");
    h.Post(security->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
    h.Advance(4000);
    EXPECT_EQ(service.ConnectedSsid(), "Pinecrest-Private");
    EXPECT_FALSE(g_bWscActive);
    EXPECT_EQ(StationKey("WSC"), "0");
    h.Stop();
  });
}

// The hidden-network prompt: OK without a name says so and keeps the prompt; Cancel closes
// the drawer, and nothing is stored or connected.
TEST(SurveyConnect, TheHiddenNetworkPromptWantsANameAndCancelConnectsNothing) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    ServiceWatch service;
    const BYTE hidden[6] = {0x00, 0x26, 0x5A, 0xD4, 0x19, 0xE8};
    PickAndConnect(h, SurveyRow("Pinecrest-Private", hidden));
    CHiddenSsidDlg* prompt = Main()->m_pHiddenSsidPane;
    ASSERT_TRUE(IsWindowVisible(prompt->GetSafeHwnd()));
    ASSERT_TRUE(g_bLowerPaneOpen);

    const HWND before = GetForegroundWindow();
    h.Post(prompt->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
    const HWND box = GetForegroundWindow();
    ASSERT_NE(box, before) << "OK without a name answers with a message";
    EXPECT_EQ(h.DlgItemText(box, IDC_MESSAGE_TEXT), "Please enter SSID");
    h.Post(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindowVisible(prompt->GetSafeHwnd())) << "the prompt stays for the name";
    EXPECT_FALSE(IsWindowVisible(Main()->m_pSecurityEditorPane->GetSafeHwnd()));

    h.Post(prompt->GetDlgItem(IDC_PANE_CANCEL)->GetSafeHwnd(), BM_CLICK);
    EXPECT_FALSE(g_bLowerPaneOpen) << "Cancel closes the drawer";
    h.Advance(4000);
    EXPECT_FALSE(service.ConnectedSsid().has_value());
    EXPECT_TRUE(Page()->Rows().empty()) << "no profile is stored";
    EXPECT_EQ(StationKey("CurProfile"), "");
    const auto active = applyconfig_test::ActiveConfig();
    EXPECT_TRUE(!active.has_value() || active->record.Ssid.SsidLength == 0 ||
                std::string(reinterpret_cast<const char*>(active->record.Ssid.Ssid), active->record.Ssid.SsidLength) !=
                    "Pinecrest-Private")
        << "no record for the hidden network is queued";
    h.Stop();
  });
}

// The corporate network: PEAP with EAP-MSCHAP v2, its credentials typed on the 802.1X tab,
// and, when serverRoot is given, the server validated against the first root authority
// whose name holds serverRoot ("" : "- Any Trusted CA -").
void ConnectToCorp(ProgramHarness& h, const std::string& password, const std::string* serverRoot,
                   const std::string& serverName = "radius.meridian-corp.example",
                   const std::string& identity = "m.okafor") {
  PickAndConnect(h, SurveyRow("Meridian-Corp"));
  CProfileEditorDlg* editor = Main()->m_pProfileEditorPane;
  ASSERT_TRUE(IsWindowVisible(editor->GetSafeHwnd())) << "the prefilled editor is open";
  h.Post(editor->m_pBtn8021X->GetSafeHwnd(), BM_CLICK);
  CPage8021XDlg* eap = editor->m_p8021XTab;
  ASSERT_TRUE(IsWindowVisible(eap->GetSafeHwnd()));
  EXPECT_EQ(eap->Method, 0) << "PEAP";
  TypeInto(h, eap->m_pNamePage, IDC_NP_IDENTITY, identity);
  TypeInto(h, eap->m_pNamePage, IDC_NP_TUNNEL_ID, identity);
  TypeInto(h, eap->m_pNamePage, IDC_NP_TUNNEL_PASSWORD, password);
  if (serverRoot != nullptr) {
    CPageServerCertificationDlg* server = eap->m_pServerPage;
    h.Post(eap->m_pTabButtons[CPage8021XDlg::kServerPage]->GetSafeHwnd(), BM_CLICK);
    h.Post(server->GetDlgItem(IDC_SC_USE)->GetSafeHwnd(), BM_CLICK);
    TypeInto(h, server, IDC_SC_NAME, serverName);
    int row = -1;
    testsupport::RunOnUi(h, [&] {
      CComboBoxSuper& combo = server->Combo();
      for (int i = 0; i < combo.GetCount() && row < 0; ++i) {
        const std::string text = combo.GetColumnText(i, 0).GetString();
        if (serverRoot->empty() ? text == "- Any Trusted CA -" : text.find(*serverRoot) != std::string::npos) row = i;
      }
    });
    ASSERT_GE(row, 0) << "no authority named " << *serverRoot;
    const HWND combo = server->GetDlgItem(IDC_SC_COMBO)->GetSafeHwnd();
    h.Send(combo, CB_SETCURSEL, static_cast<WPARAM>(row));
    h.Send(server->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_SC_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  }
  h.Post(editor->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
  h.Advance(4000);
}

// PEAP on the default machine: the network's server holds a certificate of the machine's
// root authority for radius.meridian-corp.example, and knows m.okafor's password.
TEST(SurveyConnect, APeapNetworkConnectsWhenTheCredentialsMatchAndTheServerIsTrusted) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    ServiceWatch service;
    const std::string machineRoot = "Root Authority";
    ConnectToCorp(h, "Quartz!Harbor7", &machineRoot);
    EXPECT_EQ(service.ConnectedSsid(), "Meridian-Corp");
    EXPECT_EQ(ProfileKey("PROF1", "SSID"), "Meridian-Corp");
    EXPECT_EQ(ProfileKey("PROF1", "ServerName"), "radius.meridian-corp.example");
    h.Stop();
  }, 300);
}

TEST(SurveyConnect, APeapNetworkStaysUnconnectedWithAWrongPasswordOrAnUntrustedServer) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    ServiceWatch service;
    const std::string anyRoot;
    ConnectToCorp(h, "Quartz!Harbor8", &anyRoot);
    EXPECT_FALSE(service.ConnectedSsid().has_value()) << "a wrong password";
    ConnectToCorp(h, "Quartz!Harbor7", &anyRoot, "files.meridian-corp.example");
    EXPECT_FALSE(service.ConnectedSsid().has_value()) << "the server is not the one named";
    ConnectToCorp(h, "Quartz!Harbor7", &anyRoot);
    EXPECT_EQ(service.ConnectedSsid(), "Meridian-Corp") << "any trusted authority, the right name";
    h.Stop();
  }, 300);
}

// The credentials the user typed reach the service as typed, a carriage return included (an
// XML reader would turn a raw one into a line feed): the network knows the name and the
// password with it, so it connects only when the service read them intact.
struct TypedCredentials {
  const char* name;
  std::string identity;
  std::string password;
};
void PrintTo(const TypedCredentials& c, std::ostream* os) { *os << c.name; }

class CredentialsWithAControlCharacter : public testing::TestWithParam<TypedCredentials> {};

TEST_P(CredentialsWithAControlCharacter, ReachTheServiceAsTyped) {
  const TypedCredentials c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    for (auto& network : scenario["world"]["networks"]) {
      if (network["ssid"] != "Meridian-Corp") continue;
      network["security"]["identity"] = c.identity;
      network["security"]["password"] = c.password;
    }
    ProgramHarness h(scenario);
    h.Start();
    h.Advance(6000);
    ServiceWatch service;
    const std::string machineRoot = "Root Authority";
    ConnectToCorp(h, c.password, &machineRoot, "radius.meridian-corp.example", c.identity);
    EXPECT_EQ(service.ConnectedSsid(), "Meridian-Corp");
    h.Stop();
  }, 300);
}

INSTANTIATE_TEST_SUITE_P(Values, CredentialsWithAControlCharacter,
                         testing::Values(TypedCredentials{"CarriageReturnInThePassword", "m.okafor", "Quartz\rHarbor7"},
                                         TypedCredentials{"CarriageReturnLineFeedInThePassword", "m.okafor",
                                                          "Quartz\r\nHarbor7"},
                                         TypedCredentials{"CarriageReturnInTheName", "m.\rokafor", "Quartz!Harbor7"},
                                         TypedCredentials{"TabInThePassword", "m.okafor", "Quartz\tHarbor7"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The text of a narrow string as the machine reads it (its ANSI code page).
std::wstring AsRead(const std::string& bytes) {
  std::vector<WCHAR> wide(bytes.size() + 1, L'\0');
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                                    static_cast<int>(wide.size()));
  return std::wstring(wide.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string AsUtf8(const std::wstring& w) {
  std::string out(w.size() * 4 + 1, '\0');
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(),
                                    static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

// An SSID beyond ASCII, beaconed as the UTF-8 bytes every access point sends: the Network page
// shows its letters, and the profile the connect stores has the same name in the service, with
// the SSID's own bytes as its hex form.
TEST(SurveyConnect, ANonAsciiSsidHasTheSameNameOnScreenAndInTheService) {
  RunInFreshProcess([] {
    const std::string ssid = "Caf\xC3\xA9 \xC3\x91" "and\xC3\xBA";
    const std::wstring name = L"Caf\u00E9 \u00D1and\u00FA";
    nlohmann::json scenario = testsupport::DefaultScenario();
    scenario["world"]["networks"].push_back(
        {{"id", "nandu"}, {"ssid", ssid}, {"bssid", "02-4E-41-4E-44-55"}, {"channel", 6}, {"signal", -40},
         {"security", {{"type", "wpa2-psk"}, {"ciphers", {"aes"}}, {"passphrase", "yerba-mate-2026"}}}});
    ProgramHarness h(scenario);
    h.Start();
    h.Advance(6000);
    ServiceWatch service;
    const int row = SurveyRow(ssid);
    ASSERT_GE(row, 0);
    QuickListCell cell;
    cell.nItem = row;
    cell.nSubItem = 1;
    h.Send(Survey()->GetSafeHwnd(), WMU_LIST_CELL_REQUEST, IDC_SURVEY_LIST, reinterpret_cast<LPARAM>(&cell));
    EXPECT_EQ(AsRead(cell.strText.str()), name) << "the list's cell";

    PickAndConnect(h, row);
    CProfileEditorDlg* editor = Main()->m_pProfileEditorPane;
    ASSERT_TRUE(IsWindowVisible(editor->GetSafeHwnd())) << "the prefilled editor is open";
    TypeInto(h, editor->m_pSecurityTab, IDC_SEC_PSK, "yerba-mate-2026");
    h.Post(editor->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
    h.Advance(4000);
    EXPECT_EQ(service.ConnectedSsid(), ssid);
    EXPECT_EQ(ProfileKey("PROF1", "SSID"), ssid) << "the profile file keeps the bytes";
    const std::vector<std::wstring> names = service.ProfileNames();
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << "the service's profile list";
    const std::optional<std::wstring> xml = service.ProfileXml(name);
    ASSERT_TRUE(xml.has_value());
    // The service's own form of the document: the profile's name and the SSID's name, then its bytes.
    EXPECT_NE(xml->find(L"<WLANProfile xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v1\"><name>" + name +
                        L"</name>"),
              std::wstring::npos)
        << AsUtf8(*xml);
    EXPECT_NE(xml->find(L"<SSID><hex>436166c3a920c391616e64c3ba</hex><name>" + name + L"</name></SSID>"),
              std::wstring::npos)
        << AsUtf8(*xml);
    h.Stop();
  });
}

// The security of the record the connect queues for the chosen network, from the security
// the user entered for it (as the connect-time security editor leaves it), over the
// authentication, the cipher, the 802.1X box and the kind of network. Open and Shared with
// 802.1X keep their WEP authentication, encryption and keys beside the 802.1X settings.
struct RecordCase {
  const char* name;
  bool adhoc;
  UINT auth;
  UINT cipher;
  UINT use8021X;
  ULONG authMode;
  ULONG encryption;
  ULONG recordUses8021X;
  bool wepKey;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class SurveyRecordSecurity : public ::testing::TestWithParam<RecordCase> {};

TEST_P(SurveyRecordSecurity, TheQueuedRecordCarriesTheChosenSecurity) {
  const RecordCase c = GetParam();
  RunInFreshProcess([&c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    scenario["world"]["networks"].push_back(
        {{"id", "wep-cell"}, {"ssid", "Attic-Cell"}, {"bssid", "02-3C-91-5A-7E-09"}, {"type", "adhoc"},
         {"channel", 11}, {"signal", -60},
         {"security", {{"type", "wep"}, {"auth", "open"}, {"keys", {"0a1b2c3d4e"}}, {"keyIndex", 0}}}});
    ProgramHarness h(scenario);
    h.Start();
    h.Advance(6000);
    const BYTE hidden[6] = {0x00, 0x26, 0x5A, 0xD4, 0x19, 0xE8};
    const int row = c.adhoc ? SurveyRow("Attic-Cell") : SurveyRow("Pinecrest-Private", hidden);
    ASSERT_GE(row, 0);
    const std::string ssid = c.adhoc ? "Attic-Cell" : "Pinecrest-Private";
    const BYTE key[5] = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e};
    testsupport::RunOnUi(h, [&] {
      CPageSiteSurveyDlg* survey = Survey();
      ASSERT_TRUE(g_b8021xEnabled);
      // What the Connect and the security editor leave before the connect.
      survey->m_pSelectedBss = survey->EntryOf(survey->Rows()[static_cast<std::size_t>(row)]);
      survey->m_bSecured = 1;
      survey->m_nSecurityKind = 0;
      survey->m_nAuthMode = 0;
      survey->m_nEncryption = 1;
      survey->m_bHiddenSsidConnect = 1;
      survey->m_HiddenSsid = {};
      survey->m_HiddenSsid.SsidLength = static_cast<ULONG>(ssid.size());
      memcpy(survey->m_HiddenSsid.Ssid, ssid.data(), ssid.size());
      survey->ResetPendingSecurity();
      _PROFILE_SECURITY_DATA& s = survey->m_PendingSecurity;
      s.AuthIndex = c.auth;
      s.CipherIndex = c.cipher;
      s.Use8021X = c.use8021X;
      s.Eap.Identity = "m.okafor";
      s.DefaultKeyIndex = 0;
      s.KeyLength[0] = sizeof key;
      memcpy(s.Key[0], key, sizeof key);
      survey->ConnectSelected();
    });
    h.Idle();
    const auto active = applyconfig_test::ActiveConfig();
    ASSERT_TRUE(active.has_value());
    const StationConfig& r = active->record;
    EXPECT_EQ(r.AuthMode, c.authMode);
    EXPECT_EQ(r.Encryption, c.encryption);
    EXPECT_EQ(r.Use8021X, c.recordUses8021X);
    EXPECT_EQ(std::string(r.Identity), c.recordUses8021X ? "m.okafor" : "");
    EXPECT_EQ(r.InfrastructureMode, c.adhoc ? 0u : 1u);
    EXPECT_EQ(!active->wep[0].empty(), c.wepKey);
    if (c.wepKey && !active->wep[0].empty()) {
      EXPECT_EQ(applyconfig_test::HeaderOf(active->wep[0]).keyIndex, 0x80000000u);
      EXPECT_EQ(applyconfig_test::KeyOf(active->wep[0]), std::vector<BYTE>(key, key + sizeof key));
    }
    h.Stop();
  });
}

// Authentication: 0 Open, 1 Shared, 3 WPA, 5 WPA2, 6 WPA2-PSK; cipher: 0 None, 1 WEP, 2 TKIP,
// 3 AES. The record: AuthMode 0 open, 1 shared, 3 WPA, 6 WPA2; Encryption 0 WEP, 1 none,
// 4 TKIP, 6 AES.
INSTANTIATE_TEST_SUITE_P(
    Choices, SurveyRecordSecurity,
    ::testing::Values(RecordCase{"OpenWepWith8021X", false, 0, 1, 1, 0, 0, 1, true},
                      RecordCase{"SharedWepWith8021X", false, 1, 1, 1, 1, 0, 1, true},
                      RecordCase{"OpenNoneWith8021X", false, 0, 0, 1, 0, 1, 1, false},
                      RecordCase{"OpenWep", false, 0, 1, 0, 0, 0, 0, true},
                      RecordCase{"SharedWep", false, 1, 1, 0, 1, 0, 0, true},
                      RecordCase{"OpenNone", false, 0, 0, 0, 0, 1, 0, false},
                      RecordCase{"WpaTkip", false, 3, 2, 1, 3, 4, 1, false},
                      RecordCase{"Wpa2Aes", false, 5, 3, 1, 6, 6, 1, false},
                      RecordCase{"AdhocOpenWepWith8021X", true, 0, 1, 1, 0, 0, 1, true},
                      RecordCase{"AdhocSharedWepWith8021X", true, 1, 1, 1, 1, 0, 1, true},
                      RecordCase{"AdhocOpenWep", true, 0, 1, 0, 0, 0, 0, true},
                      RecordCase{"AdhocWpa2TakesNo8021X", true, 5, 3, 1, 0, 1, 0, false}),
    testsupport::PrintedCaseName());

}  // namespace
}  // namespace profilepage_test

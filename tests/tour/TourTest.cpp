// The main road through the whole program, driven as a user drives it on the default machine:
// start in the tray, open the main window from the icon, scan, connect to each kind of network
// of the neighbourhood, switch profiles from the tray menu, unplug and replug the adapter, push
// its WPS button, and exit from the tray menu. Each step is checked against the simulated
// machine (the service's connection, the profile files, the registry, the driver's log) and
// pictured with a line saying what it shows. Afterwards no secret the tour typed or received
// stands in clear anywhere in the machine root. Headless, and on Xvfb with a window manager
// and a tray when they are installed.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/CSkylet2007.h"
#include "controller/CHideDlg.h"
#include "controller/ControllerIds.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "controller/crypto/PassphraseToPsk.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CHiddenSsidDlg.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "platform/ndis/NdisOids.h"
#include "platform/shell/ShellSeams.h"
#include "platform/user/MenuApi.h"
#include "platform/user/UserSeams.h"
#include "platform/wlanapi/WlanApi.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageNamePasswordDlg.h"
#include "profiles/CPageServerCertificationDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/CSecurityEditorDlg.h"
#include "profiles/store/ProfileIniStore.h"
#include "res/resource.h"
#include "sim/devices/Devices.h"
#include "sim/driver/Drivers.h"
#include "sim/world/World.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/DesktopProgram.h"
#include "tests/support/DesktopSession.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/Scenarios.h"
#include "tests/support/XvfbServer.h"
#include "tests/support/SecretScan.h"
#include "tests/tour/TourCamera.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

CWinApp* volatile g_application = &theApp;

constexpr UINT kTrayUid = 131;
// The tour runs the whole program under the sanitizers, each picture read back from the
// X server: far longer than a single program test.
constexpr int kTourTimeoutSeconds = 900;

struct Bssid {
  BYTE b[6];
};
constexpr Bssid kCafe{{0x00, 0x13, 0x10, 0x9E, 0x4F, 0x77}};
constexpr Bssid kHome{{0x00, 0x1F, 0x3A, 0x52, 0x7C, 0x10}};
constexpr Bssid kLibrary{{0x00, 0x1D, 0x7E, 0x2B, 0x63, 0x90}};
constexpr Bssid kHidden{{0x00, 0x26, 0x5A, 0xD4, 0x19, 0xE8}};
constexpr Bssid kCorp{{0x00, 0x0B, 0x86, 0x7A, 0x11, 0xC2}};
constexpr Bssid kAdhoc{{0x02, 0x3C, 0x91, 0x5A, 0x7E, 0x04}};

// What the user types on the tour (the default machine's networks take these).
const std::string kHomePassphrase = "amber-lantern-42";
const std::string kLibraryKeyHex = "4F616B48696C6C4C6962726172";  // "OakHillLibrar", 104 bits
const std::string kHiddenPassphrase = "north-facing-window";
const std::string kCorpIdentity = "m.okafor";
const std::string kCorpPassword = "Quartz!Harbor7";
const std::string kCorpServer = "radius.meridian-corp.example";  // its authentication server

CSkylet2007Dlg* Main() { return g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr; }
CPageSiteSurveyDlg* Survey() { return Main()->GetSiteSurveyPage(); }

// The connection of the simulated service, as another client of it sees it.
struct Link {
  std::string ssid;
  std::vector<BYTE> bssid;
  DOT11_BSS_TYPE type = dot11_BSS_type_any;
};
std::optional<Link> ServiceLink() {
  HANDLE client = NULL;
  DWORD version = 0;
  if (WlanOpenHandle(2, NULL, &version, &client) != ERROR_SUCCESS) return std::nullopt;
  std::optional<Link> link;
  PWLAN_INTERFACE_INFO_LIST list = NULL;
  if (WlanEnumInterfaces(client, NULL, &list) == ERROR_SUCCESS && list->dwNumberOfItems > 0) {
    PWLAN_CONNECTION_ATTRIBUTES a = NULL;
    DWORD size = 0;
    WLAN_OPCODE_VALUE_TYPE type{};
    if (WlanQueryInterface(client, &list->InterfaceInfo[0].InterfaceGuid, wlan_intf_opcode_current_connection, NULL,
                           &size, reinterpret_cast<PVOID*>(&a), &type) == ERROR_SUCCESS) {
      if (a->isState == wlan_interface_state_connected) {
        const DOT11_SSID& s = a->wlanAssociationAttributes.dot11Ssid;
        const BYTE* b = a->wlanAssociationAttributes.dot11Bssid;
        link = Link{std::string(reinterpret_cast<const char*>(s.ucSSID), s.uSSIDLength), {b, b + 6},
                    a->wlanAssociationAttributes.dot11BssType};
      }
      WlanFreeMemory(a);
    }
  }
  if (list != NULL) WlanFreeMemory(list);
  WlanCloseHandle(client, NULL);
  return link;
}

void ExpectLinkTo(const std::string& ssid, const Bssid& bssid, const std::string& step) {
  const std::optional<Link> link = ServiceLink();
  ASSERT_TRUE(link.has_value()) << step << ": the service is not connected";
  EXPECT_EQ(link->ssid, ssid) << step;
  EXPECT_EQ(link->bssid, std::vector<BYTE>(bssid.b, bssid.b + 6)) << step;
}

// The profile file's sections, and a section's value as stored.
std::vector<std::string> ProfileSections() {
  std::vector<std::string> out;
  CStringArray names;
  GetProfileIniNames(g_strNetCfgInstanceId, names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) out.push_back(names[i].str());
  return out;
}
std::string ProfileValue(const std::string& section, const char* key) {
  return ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileProfiles, section.c_str(), key).str();
}
// The profile stored for this SSID (the survey names them PROF1, PROF2, ...).
std::string ProfileOf(const std::string& ssid) {
  for (const std::string& section : ProfileSections()) {
    if (ProfileValue(section, "SSID") == ssid) return section;
  }
  return {};
}

// How many requests of this OID the driver took since the mark.
std::size_t RequestsSince(ULONG oid, sim::Millis mark) {
  std::size_t n = 0;
  for (const sim::RequestRecord& r : sim::Drivers::get().log().entriesFor(oid)) n += r.tick >= mark ? 1 : 0;
  return n;
}

// ---- The user's hands ---------------------------------------------------------------------------

// A left click in the middle of the window, as the pointer makes it.
void Click(ProgramHarness& h, HWND hwnd) {
  ASSERT_NE(hwnd, nullptr);
  RECT r{};
  GetClientRect(hwnd, &r);
  plat::ClickAt(hwnd, (r.right - r.left) / 2, (r.bottom - r.top) / 2);
  h.Idle();
}
void ClickItem(ProgramHarness& h, CWnd* parent, int id) {
  CWnd* item = parent->GetDlgItem(id);
  ASSERT_NE(item, nullptr) << "no control " << id;
  Click(h, item->GetSafeHwnd());
}

// Types into the edit control as the keyboard does: a click gives it the focus, the text
// there is selected and replaced by the characters typed.
void Type(ProgramHarness& h, CWnd* parent, int id, const std::string& text) {
  CWnd* item = parent->GetDlgItem(id);
  ASSERT_NE(item, nullptr) << "no control " << id;
  const HWND edit = item->GetSafeHwnd();
  ASSERT_TRUE(IsWindowEnabled(edit)) << "control " << id << " takes no input";
  Click(h, edit);
  h.Post(edit, EM_SETSEL, 0, -1);
  plat::TypeText(edit, text);
  h.Idle();
}

int SurveyRow(const std::string& ssid, const Bssid* bssid = nullptr) {
  const auto& rows = Survey()->Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (bssid != nullptr ? std::memcmp(rows[i].Bssid, bssid->b, 6) == 0 : std::string(rows[i].Ssid) == ssid) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Picks the network's row in the survey list and presses Connect.
void PickAndConnect(ProgramHarness& h, const std::string& ssid, const Bssid* bssid = nullptr) {
  // A connect shows the Status page: the user goes back to the Network page first.
  if (!IsWindowVisible(Survey()->GetSafeHwnd())) Click(h, Main()->m_pBtnNetwork->GetSafeHwnd());
  const int row = SurveyRow(ssid, bssid);
  ASSERT_GE(row, 0) << "the survey lists no " << ssid;
  // The list's own window object (the page subclassed it), to see where the row stands now.
  auto* list = static_cast<CQuickList*>(Survey()->GetDlgItem(IDC_SURVEY_LIST));
  const HWND hwnd = list->GetSafeHwnd();
  RECT client{};
  GetClientRect(hwnd, &client);
  // A row below the list's end is brought up with the wheel, a row at a time, once a click
  // on the list gave it the focus.
  if (list->CellRect(row, 0).bottom > client.bottom) {
    plat::ClickAt(hwnd, 60, CQuickList::kHeaderHeight + CQuickList::kRowHeight / 2);
    h.Idle();
  }
  for (int turn = 0; turn < 64 && list->CellRect(row, 0).bottom > client.bottom; ++turn) {
    RECT onScreen{};
    GetWindowRect(hwnd, &onScreen);
    plat::InjectMouseWheel(-WHEEL_DELTA / 3, onScreen.left + 60, onScreen.top + 60);
    h.Idle();
  }
  const CRect cell = list->CellRect(row, 0);
  plat::ClickAt(hwnd, 60, (cell.top + cell.bottom) / 2);
  h.Idle();
  ASSERT_EQ(list->GetSelectedItem(), row) << ssid << " is picked";
  ClickItem(h, Survey(), IDC_SURVEY_CONNECT);
}

// The pointer rests on the tray icon (the desktop's, not one of the program's windows), where
// the user clicks it.
void PointAtIcon(const tour::TourCamera& camera) {
  const RECT icon = camera.trayOnScreen();
  plat::InjectPointerOutside((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
}

// Connect on a secured network opens the profile editor; the user goes to its Security tab.
void OpenEditorOnSecurityTab(ProgramHarness& h, const std::string& ssid) {
  PickAndConnect(h, ssid);
  CProfileEditorDlg* editor = Main()->m_pProfileEditorPane;
  ASSERT_TRUE(IsWindowVisible(editor->GetSafeHwnd())) << ssid << " opens the editor";
  Click(h, editor->m_pBtnSecurity->GetSafeHwnd());
  ASSERT_TRUE(IsWindowVisible(editor->m_pSecurityTab->GetSafeHwnd())) << "the Security tab is shown";
}

// Right-clicks the tray icon; the menu is open when this returns.
HMENU OpenTrayMenu(ProgramHarness& h, const tour::TourCamera& camera) {
  PointAtIcon(camera);
  EXPECT_TRUE(plat::ClickTrayIcon(h.Controller(), kTrayUid, WM_RBUTTONDOWN));
  h.Idle();
  return plat::ActivePopupMenuHandle();
}

std::string MenuText(HMENU menu, int position) {
  char text[256] = {};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

std::string TrayTip(ProgramHarness& h) {
  for (const plat::TrayIconInfo& icon : plat::TrayIcons()) {
    if (icon.hwnd == h.Controller() && icon.id == kTrayUid) return icon.tip;
  }
  return "(no icon)";
}

// ---- The desktop ---------------------------------------------------------------------------------

// Xvfb with openbox and trayer, for the whole suite; nothing when one of them is missing.
class Desktop {
 public:
  void start() {
    server_.start();
    if (server_.name().empty()) return;
    ready_ = testsupport::StartDesktop(wm_, tray_, server_.name(),
                                       {"--transparent", "false", "--tint", "0xD4D0C8"});
  }
  void stop() {
    tray_.stop();
    wm_.stop();
    server_.stop();
  }
  std::string name() const { return ready_ ? server_.name() : std::string(); }

 private:
  testsupport::XvfbServer server_;
  testsupport::DesktopProgram wm_;
  testsupport::DesktopProgram tray_;
  bool ready_ = false;
};

class Tour : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() { XInitThreads(); }
  static void TearDownTestSuite() { desktop_.stop(); }
  void SetUp() override {
    if (!GetParam()) return;
    // Started for the first tour that needs it (CTest runs each tour in a process of its own).
    static bool started = false;
    if (!started) desktop_.start();
    started = true;
    if (desktop_.name().empty()) GTEST_SKIP() << "Xvfb, openbox or trayer is not available";
  }
  std::string serverName() const { return GetParam() ? desktop_.name() : std::string(); }
  static inline Desktop desktop_;
};

std::string TourFolder() { return std::string(SKYLET_SHOTS_DIR) + "/tour"; }

TEST_P(Tour, TheMainRoadFromTrayToExit) {
  const std::string server = serverName();
  RunInFreshProcess([&server] {
    ProgramHarness h(testsupport::DefaultScenario());
    tour::TourCamera camera(server, TourFolder());
    h.AroundProgram([&] { camera.openOnUiThread(); }, [&] { camera.closeOnUiThread(); });

    // ---- Start in the tray -----------------------------------------------------------------
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    EXPECT_EQ(Main(), nullptr) << "-s opens no window";
    h.Advance(2000);
    EXPECT_EQ(TrayTip(h), "Velmora Wireless 11n USB Adapter\nDisconnected");
    camera.shoot(h, "tray-only", "Started with -s: only the icon in the notification area, disconnected.");

    HMENU menu = OpenTrayMenu(h, camera);
    ASSERT_NE(menu, nullptr) << "a right click on the icon opens the menu";
    camera.shoot(h, "tray-menu", "A right click on the icon opens the tray menu.");
    plat::CancelMenu();
    h.Idle();

    // ---- The main window from the icon, and a scan --------------------------------------------
    PointAtIcon(camera);
    ASSERT_TRUE(plat::ClickTrayIcon(h.Controller(), kTrayUid, WM_LBUTTONDBLCLK));
    h.Idle();
    ASSERT_NE(Main(), nullptr) << "a double click on the icon opens the main window";
    const HWND window = Main()->GetSafeHwnd();
    EXPECT_TRUE(IsWindowVisible(window));
    h.Advance(1000);
    camera.shoot(h, "main-window", "A double click on the icon opens the main window on the Network page; the first scan is on its way.");

    Click(h, Main()->m_pBtnNetwork->GetSafeHwnd());
    ASSERT_TRUE(IsWindowVisible(Survey()->GetSafeHwnd())) << "the Network page is shown";
    applyconfig_test::ServiceWatch service;
    ClickItem(h, Survey(), IDC_SURVEY_RESCAN);
    h.Advance(4000);
    EXPECT_GE(service.Times(wlan_notification_acm_scan_complete).size(), 1u) << "Rescan had the service scan";
    for (const char* ssid : {"Lindqvist-Home", "Bramble Cafe", "OakHill-Library", "Meridian-Corp", "LAN-Party"}) {
      EXPECT_GE(SurveyRow(ssid), 0) << ssid << " is listed";
    }
    EXPECT_GE(SurveyRow("", &kHidden), 0) << "the hidden network is listed by its BSSID";
    camera.shoot(h, "network-scan", "Rescan on the Network page lists the neighbourhood's networks.");

    // ---- An open network ----------------------------------------------------------------
    PickAndConnect(h, "Bramble Cafe");
    h.Advance(4000);
    ExpectLinkTo("Bramble Cafe", kCafe, "open network");
    const std::string cafe = ProfileOf("Bramble Cafe");
    EXPECT_FALSE(cafe.empty()) << "the connect stored a profile";
    EXPECT_EQ(ProfileValue(cafe, "AuthMode"), "0");
    camera.shoot(h, "connect-open", "Connected to the open network \"Bramble Cafe\".");

    // ---- WPA2-PSK: the editor takes the passphrase -------------------------------------------
    CProfileEditorDlg* editor = Main()->m_pProfileEditorPane;
    OpenEditorOnSecurityTab(h, "Lindqvist-Home");
    Type(h, editor->m_pSecurityTab, IDC_SEC_PSK, kHomePassphrase);
    camera.shoot(h, "editor-wpa2-psk", "\"Lindqvist-Home\" asks for its passphrase in the profile editor.");
    ClickItem(h, editor, IDC_PANE_OK);
    h.Advance(4000);
    ExpectLinkTo("Lindqvist-Home", kHome, "WPA2-PSK");
    const std::string home = ProfileOf("Lindqvist-Home");
    EXPECT_FALSE(home.empty());
    EXPECT_EQ(ProfileValue(home, "AuthMode"), "7");
    EXPECT_EQ(UnprotectProfileValue(ProfileValue(home, "WPAPSK").c_str()), CString(kHomePassphrase.c_str()));
    camera.shoot(h, "connect-wpa2-psk", "Connected to \"Lindqvist-Home\" (WPA2-PSK).");

    // ---- WEP: the key typed as hex -----------------------------------------------------------
    OpenEditorOnSecurityTab(h, "OakHill-Library");
    Type(h, editor->m_pSecurityTab, IDC_SEC_KEY1, kLibraryKeyHex);
    camera.shoot(h, "editor-wep", "\"OakHill-Library\" takes its 104-bit WEP key in the editor.");
    ClickItem(h, editor, IDC_PANE_OK);
    h.Advance(4000);
    ExpectLinkTo("OakHill-Library", kLibrary, "WEP");
    EXPECT_FALSE(ProfileOf("OakHill-Library").empty());
    camera.shoot(h, "connect-wep", "Connected to \"OakHill-Library\" (WEP).");

    // ---- A hidden WPA2-PSK network: its name, then its key -------------------------------------
    PickAndConnect(h, "", &kHidden);
    CHiddenSsidDlg* prompt = Main()->m_pHiddenSsidPane;
    ASSERT_TRUE(IsWindowVisible(prompt->GetSafeHwnd())) << "a hidden network asks for its name";
    Type(h, prompt, IDC_HIDDEN_SSID_EDIT, "Pinecrest-Private");
    camera.shoot(h, "hidden-name", "The hidden network asks for its name.");
    ClickItem(h, prompt, IDC_PANE_OK);
    CSecurityEditorDlg* security = Main()->m_pSecurityEditorPane;
    ASSERT_TRUE(IsWindowVisible(security->GetSafeHwnd())) << "a secured hidden network asks for its security";
    Type(h, security->m_pSecurityTab, IDC_SEC_PSK, kHiddenPassphrase);
    camera.shoot(h, "hidden-security", "\"Pinecrest-Private\" takes its passphrase.");
    ClickItem(h, security, IDC_PANE_OK);
    h.Advance(4000);
    ExpectLinkTo("Pinecrest-Private", kHidden, "hidden WPA2-PSK");
    camera.shoot(h, "connect-hidden", "Connected to the hidden network \"Pinecrest-Private\".");

    // ---- The ad hoc cell ----------------------------------------------------------------------
    PickAndConnect(h, "LAN-Party");
    h.Advance(4000);
    ExpectLinkTo("LAN-Party", kAdhoc, "ad hoc");
    EXPECT_FALSE(ProfileOf("LAN-Party").empty());
    EXPECT_EQ(ProfileValue(ProfileOf("LAN-Party"), "NetworkType"), "0") << "stored as ad hoc";
    EXPECT_TRUE(testsupport::TextValue(testsupport::kAdapterDriverKey, "AdhocOfdm").has_value());
    camera.shoot(h, "connect-adhoc", "Joined the ad hoc cell \"LAN-Party\".");

    // ---- WPA2-Enterprise (PEAP) ----------------------------------------------------------
    PickAndConnect(h, "Meridian-Corp");
    ASSERT_TRUE(IsWindowVisible(editor->GetSafeHwnd())) << "an 802.1X network opens the editor";
    Click(h, editor->m_pBtn8021X->GetSafeHwnd());
    CPage8021XDlg* eap = editor->m_p8021XTab;
    ASSERT_TRUE(IsWindowVisible(eap->GetSafeHwnd())) << "the 8021X tab is shown";
    EXPECT_EQ(eap->Method, 0) << "PEAP is the method offered";
    // PEAP with MS-CHAP v2 inside: the outer identity, and the tunnel's identity and password.
    Type(h, eap->m_pNamePage, IDC_NP_IDENTITY, kCorpIdentity);
    Type(h, eap->m_pNamePage, IDC_NP_TUNNEL_ID, kCorpIdentity);
    Type(h, eap->m_pNamePage, IDC_NP_TUNNEL_PASSWORD, kCorpPassword);
    camera.shoot(h, "editor-peap", "\"Meridian-Corp\" (WPA2-Enterprise): PEAP with the identity and the tunnel's password.");
    // The server's certificate is checked against the trusted authorities.
    Click(h, eap->m_pTabButtons[CPage8021XDlg::kServerPage]->GetSafeHwnd());
    ASSERT_TRUE(IsWindowVisible(eap->m_pServerPage->GetSafeHwnd())) << "the server certificate page is shown";
    ClickItem(h, eap->m_pServerPage, IDC_SERVER_USE);
    // Asked from a thread of its own: the test's thread must own no message queue.
    EXPECT_EQ(h.Send(eap->m_pServerPage->GetDlgItem(IDC_SERVER_USE)->GetSafeHwnd(), BM_GETCHECK), BST_CHECKED)
        << "server validation is on";
    Type(h, eap->m_pServerPage, IDC_SC_NAME, kCorpServer);
    camera.shoot(h, "editor-peap-server", "The server's certificate must come from a trusted authority and name the server.");
    ClickItem(h, editor, IDC_PANE_OK);
    h.Advance(6000);
    ExpectLinkTo("Meridian-Corp", kCorp, "WPA2-Enterprise PEAP");
    const std::string corp = ProfileOf("Meridian-Corp");
    EXPECT_FALSE(corp.empty());
    EXPECT_EQ(ProfileValue(corp, "ServerName"), kCorpServer);
    EXPECT_EQ(UnprotectProfileValue(ProfileValue(corp, "TunnelPassword").c_str()), CString(kCorpPassword.c_str()));
    camera.shoot(h, "connect-peap", "Connected to \"Meridian-Corp\" (WPA2-Enterprise, PEAP).");

    // ---- Another profile from the tray menu -------------------------------------------------
    menu = OpenTrayMenu(h, camera);
    ASSERT_NE(menu, nullptr);
    HMENU profiles = GetSubMenu(menu, 0);
    ASSERT_NE(profiles, nullptr);
    int cafeItem = -1;
    for (int i = 2; i < GetMenuItemCount(profiles); ++i) {
      if (MenuText(profiles, i).find("Bramble Cafe") != std::string::npos) cafeItem = i;
    }
    ASSERT_GE(cafeItem, 0) << "the tray menu lists the stored profiles";
    // The keyboard walks to "List of Profile" and opens it, the menu holding the keys.
    plat::PressKey(VK_DOWN);
    h.Idle();
    plat::PressKey(VK_RIGHT);
    h.Idle();
    EXPECT_EQ(plat::ActivePopupMenuHandle(), profiles) << "the profile list is open";
    camera.shoot(h, "tray-profiles", "The tray menu lists the profiles stored on the way.");
    ASSERT_TRUE(plat::ChooseMenuItem(GetMenuItemID(profiles, cafeItem)));
    h.Advance(6000);
    ExpectLinkTo("Bramble Cafe", kCafe, "profile from the tray");
    EXPECT_EQ(ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileStation, "Config", "SSID").str(), "Bramble Cafe");
    camera.shoot(h, "tray-switched", "Picked from the tray: the \"Bramble Cafe\" profile is connected.");

    // ---- Unplug and replug ----------------------------------------------------------------------
    ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan"));
    h.Advance(4000);
    EXPECT_EQ(TrayTip(h), "Velmora Wireless 11n USB Adapter\nNot exist");
    EXPECT_FALSE(ServiceLink().has_value());
    EXPECT_EQ(Main(), nullptr) << "the main window closes with the adapter";
    camera.shoot(h, "unplugged", "The adapter unplugged: the main window closes, the icon shows no adapter.");
    ASSERT_TRUE(sim::Devices::get().replug("usb-wlan"));
    h.Advance(8000);
    EXPECT_NE(TrayTip(h), "Velmora Wireless 11n USB Adapter\nNot exist");
    ASSERT_NE(Main(), nullptr) << "the main window opens again with the adapter";
    ExpectLinkTo("Bramble Cafe", kCafe, "replugged, the current profile");
    camera.shoot(h, "replugged", "Plugged in again: the main window is back and the current profile connects.");

    // ---- The WPS button ---------------------------------------------------------------------
    // The home router's button first, then the adapter's: the run finds the one registrar.
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    const sim::Millis pushedAt = sim::Clock::get().tick();
    sim::Drivers::get().adapter()->pushWpsButton();
    h.Advance(15000);
    EXPECT_TRUE(g_bWscActive) << "the controller took up the button's run";
    EXPECT_GE(RequestsSince(OID_VENDOR_WPS_STATUS, pushedAt), 1u) << "the run's state was asked of the driver";
    ExpectLinkTo("Lindqvist-Home", kHome, "WPS push button");
    char wpsSsid[64] = {};
    ReadProfileIni(g_strNetCfgInstanceId, kProfileFileWps, "Profile0", "SSID", wpsSsid, sizeof wpsSsid);
    EXPECT_STREQ(wpsSsid, "Lindqvist-Home") << "the credential handed over is kept";
    const CString wpsKey = ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileWps, "Profile0", "Key");
    EXPECT_EQ(UnprotectProfileValue(wpsKey), CString(kHomePassphrase.c_str())) << "kept protected";
    camera.shoot(h, "wps-button", "The adapter's WPS button: the home router handed over its network, connected.");

    // ---- Exit from the tray menu -------------------------------------------------------------
    ASSERT_NE(OpenTrayMenu(h, camera), nullptr);
    camera.shoot(h, "tray-exit", "Exit in the tray menu ends the program.");
    ASSERT_TRUE(plat::ChooseMenuItem(ID_TRAY_EXIT));
    h.Idle();
    EXPECT_FALSE(h.Running()) << "Exit ends the program";
    EXPECT_EQ(h.ExitCode(), 0);
    EXPECT_EQ(TrayTip(h), "(no icon)") << "the icon went with the program";

    // ---- No secret in clear in the machine root ---------------------------------------------
    BYTE homePsk[kPskBufferSize] = {};
    PassphraseToPsk(kHomePassphrase.c_str(), reinterpret_cast<const BYTE*>("Lindqvist-Home"), 14, homePsk);
    BYTE hiddenPsk[kPskBufferSize] = {};
    PassphraseToPsk(kHiddenPassphrase.c_str(), reinterpret_cast<const BYTE*>("Pinecrest-Private"), 17, hiddenPsk);
    const std::vector<testsupport::Secret> secrets = {
        {"home passphrase", kHomePassphrase},
        {"home PSK", std::string(reinterpret_cast<const char*>(homePsk), 32)},
        {"library WEP key", "OakHillLibrar"},
        {"hidden network passphrase", kHiddenPassphrase},
        {"hidden network PSK", std::string(reinterpret_cast<const char*>(hiddenPsk), 32)},
        {"corporate password", kCorpPassword},
    };
    // The look reaches the machine's stores: a name that is no secret is found in them.
    EXPECT_FALSE(testsupport::FindSecrets(h.root(), {{"a network's name", "Pinecrest-Private"}}).empty());
    for (const testsupport::SecretFound& f : testsupport::FindSecrets(h.root(), secrets)) {
      ADD_FAILURE() << f.what << " stands in clear (" << f.form << ") in " << f.file;
    }
  }, kTourTimeoutSeconds);
}

INSTANTIATE_TEST_SUITE_P(Displays, Tour, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "X11Desktop" : "Headless");
                         });

}  // namespace

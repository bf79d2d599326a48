// Networks whose names are built to break things, beaconed by the world and taken through the
// whole road: the scan list and the survey's rows, the connect into the prefilled editor, the
// saved profile (it reads back as the same bytes, and nothing else in its file changes), the
// service's profile document (well-formed, the SSID's hex form exact), and the tray's tooltip
// and menu, all of it painted. The sanitizer build turns any overrun on the way into a failure.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "controller/CoreGlobals.h"
#include "mainwnd/CHiddenSsidDlg.h"
#include "platform/display/Display.h"
#include "platform/kits/QuickListCell.h"
#include "platform/shell/ShellSeams.h"
#include "platform/user/MenuApi.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/store/ProfileIniBatch.h"
#include "profiles/store/ProfileIniStore.h"
#include "sim/wlanprofiles/WideText.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/soak/SurveyPick.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;

namespace {

constexpr UINT kTrayUid = 131;
constexpr const char* kPassphrase = "hostile-passphrase-1";
const BYTE kBssid[6] = {0x02, 0x48, 0x4F, 0x53, 0x54, 0x01};

struct HostileCase {
  const char* name;
  std::string ssid;
  std::vector<std::string> extraElements;  // whole elements in hex
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

const HostileCase kCases[] = {
    {"AllBytesFF", std::string(32, '\xFF'), {}},
    {"NulInside", std::string("Cafe\0Evil", 9), {}},
    {"NulFirst", std::string("\0Shadow", 7), {}},
    {"FullLengthNoTerminator", std::string(32, 'Q'), {}},
    {"InvalidUtf8", "\xC3\x28\xA0\xA1\xE2\x82\xF0\x90\x80 x", {}},
    {"FormatSpecifiers", "%s%n%x%p%%%d%999999s", {}},
    {"IniSectionBreak", "]\n[x]\nSSID=evil", {}},
    {"IniKeyAndComment", "a=b;c#d = [e]", {}},
    {"XmlBreaking", "<]]>&amp;\"'</name><x>", {}},
    {"PathLike", "..\\..\\x/../y", {}},
    {"RightToLeftMarks", "\xE2\x80\xAE\xE2\x80\x8Fgpj.exe", {}},
    {"ControlBytes", "\t\r\n\x01\x1B[2J\x7F", {}},
    // A vendor element and a second SSID element each as long as a length byte says.
    {"LongElements", "Long-Elements", {"DDFF" + Repeat("41", 255), "00FF" + Repeat("42", 255)}},
    {"Empty", "", {}},
};

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// What the survey shows of an SSID: its bytes up to the first zero.
std::string Shown(const std::string& ssid) { return ssid.substr(0, ssid.find('\0')); }

nlohmann::json Machine(const HostileCase& c) {
  nlohmann::json scenario = testsupport::DefaultScenario();
  nlohmann::json network = {{"id", "hostile"},
                            {"ssid", c.ssid},
                            {"bssid", "02-48-4F-53-54-01"},
                            {"channel", 11},
                            {"signal", -30},
                            {"security", {{"type", "wpa2-psk"}, {"ciphers", {"aes"}}, {"passphrase", kPassphrase}}}};
  if (!c.extraElements.empty()) network["extraElements"] = c.extraElements;
  scenario["world"]["networks"].push_back(network);
  return scenario;
}

// The text of the first element of that name, in document order; nothing when there is none.
std::optional<std::string> ElementText(xmlNode* node, const char* name) {
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0) {
      xmlChar* text = xmlNodeGetContent(node);
      std::string s(reinterpret_cast<const char*>(text));
      xmlFree(text);
      return s;
    }
    if (auto inside = ElementText(node->children, name)) return inside;
  }
  return std::nullopt;
}

std::string ItemText(HMENU menu, int position) {
  char text[256] = {0};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// The lines of the profile file by section.
IniSectionList ProfileSections() {
  const CString path = ProfileFilePath(g_strNetCfgInstanceId, kProfileFileProfiles);
  IniSectionList sections;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return sections;
  SplitIniSections(file, sections);
  CloseHandle(file);
  return sections;
}

class HostileSsid : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileSsid, GoesThroughScanSurveyEditorStoreServiceAndTrayIntact) {
  const HostileCase c = GetParam();
  testsupport::RunInFreshProcess([c] {
    ProgramHarness h(Machine(c));
    // Painted on the headless display: the list, the editor and the tray draw the text too.
    h.AroundProgram([] { plat::StartDisplay("headless"); }, [] { plat::StopDisplay(); });
    h.Start();
    // A profile the user had before: its section keeps every byte.
    ASSERT_TRUE(WriteProfileIniBatch(g_strNetCfgInstanceId, kProfileFileProfiles,
                                     {{"Kept", "SSID", "Lindqvist-Home"},
                                      {"Kept", "AuthMode", "7"},
                                      {"Kept", "WPAPSK", std::string(ProtectProfileValue("amber-lantern-42").str())}}));
    const IniSectionList before = ProfileSections();
    h.Advance(6000);
    applyconfig_test::ServiceWatch service;

    // The survey's row shows the SSID up to its first zero byte, cut nowhere else.
    const int row = soak::SurveyRowWhere([](const SurveyRow& r) { return std::equal(r.Bssid, r.Bssid + 6, kBssid); });
    ASSERT_GE(row, 0) << "the network is in the survey";
    const std::string shown = Shown(c.ssid);
    EXPECT_EQ(Hex(std::string(soak::Survey()->Rows()[static_cast<std::size_t>(row)].Ssid)), Hex(shown));
    QuickListCell cell;
    cell.nItem = row;
    cell.nSubItem = 1;
    h.Send(soak::Survey()->GetSafeHwnd(), WMU_LIST_CELL_REQUEST, IDC_SURVEY_LIST, reinterpret_cast<LPARAM>(&cell));
    EXPECT_EQ(Hex(std::string(cell.strText)), Hex(shown)) << "the list's cell";

    soak::PickAndConnect(h, row);
    CProfileEditorDlg* editor = soak::Main()->m_pProfileEditorPane;
    if (shown.empty()) {
      // Nothing to show: a network without an SSID counts as hidden and its name is asked
      // for; one whose SSID starts with a zero byte opens the editor with no SSID to save.
      CWnd* pane = c.ssid.empty() ? reinterpret_cast<CWnd*>(soak::Main()->m_pHiddenSsidPane)
                                  : reinterpret_cast<CWnd*>(editor);
      ASSERT_TRUE(IsWindowVisible(pane->GetSafeHwnd()));
      if (!c.ssid.empty()) {
        EXPECT_EQ(h.DlgItemText(editor->m_pSystemConfigTab->GetSafeHwnd(), IDC_SYS_SSID), "");
      }
      h.Post(pane->GetDlgItem(IDC_PANE_CANCEL)->GetSafeHwnd(), BM_CLICK);
      h.Advance(2000);
      EXPECT_EQ(ProfileSections(), before);
      h.Stop();
      return;
    }
    ASSERT_TRUE(IsWindowVisible(editor->GetSafeHwnd())) << "the prefilled editor is open";
    EXPECT_EQ(Hex(h.DlgItemText(editor->m_pSystemConfigTab->GetSafeHwnd(), IDC_SYS_SSID)), Hex(shown));
    h.Send(editor->m_pSecurityTab->GetDlgItem(IDC_SEC_PSK)->GetSafeHwnd(), WM_SETTEXT, 0,
           reinterpret_cast<LPARAM>(kPassphrase));
    h.Post(editor->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
    h.Advance(6000);

    // The saved profile reads back as the bytes shown; every section that was there is as it
    // was, and the profile is the one section added.
    const std::string profile = soak::Main()->m_pProfileEditorPane->m_pSystemConfigTab->ProfileName.str();
    EXPECT_EQ(Hex(ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileProfiles, profile.c_str(), "SSID").str()),
              Hex(shown));
    const IniSectionList after = ProfileSections();
    ASSERT_EQ(after.size(), before.size() + 1);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << "section " << i;
    EXPECT_EQ(after.back().front(), "[" + profile + "]\r\n");

    // The connect: the service joined this network (an SSID cut at a zero byte names another
    // network, which is not in the air) with a document that parses and whose hex is exact.
    const bool whole = shown == c.ssid;
    if (whole) {
      EXPECT_EQ(service.ConnectedSsid(), c.ssid);
    } else {
      EXPECT_NE(service.ConnectedSsid(), std::optional<std::string>(shown));
    }
    for (const std::wstring& name : service.ProfileNames()) {
      const std::optional<std::wstring> xml = service.ProfileXml(name);
      ASSERT_TRUE(xml.has_value());
      const std::optional<std::string> utf8 = sim::widetext::toUtf8(*xml);
      ASSERT_TRUE(utf8.has_value()) << "the document is Unicode text";
      const std::string& document = *utf8;
      xmlDoc* doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "profile.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
      ASSERT_NE(doc, nullptr) << "not well-formed: " << document;
      const std::optional<std::string> hex = ElementText(xmlDocGetRootElement(doc), "hex");
      xmlFreeDoc(doc);
      ASSERT_TRUE(hex.has_value()) << document;
      EXPECT_EQ(Upper(*hex), Hex(shown)) << document;
    }
    if (whole) {
      EXPECT_FALSE(service.ProfileNames().empty()) << "the connect stored its document";
    }

    // The tray: the tooltip names the network, the menu lists the profile with it.
    h.Advance(2000);
    bool iconFound = false;
    for (const plat::TrayIconInfo& icon : plat::TrayIcons()) {
      if (icon.hwnd != h.Controller() || icon.id != kTrayUid) continue;
      iconFound = true;
      if (whole) {
        EXPECT_NE(icon.tip.find("(" + shown + ")"), std::string::npos) << icon.tip;
      }
    }
    EXPECT_TRUE(iconFound);
    ASSERT_TRUE(plat::ClickTrayIcon(h.Controller(), kTrayUid, WM_RBUTTONDOWN));
    h.Idle();
    HMENU profiles = GetSubMenu(plat::ActivePopupMenuHandle(), 0);
    ASSERT_NE(profiles, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(profiles); ++i) items.push_back(ItemText(profiles, i));
    EXPECT_NE(std::find(items.begin(), items.end(), profile + "     " + shown), items.end());
    plat::CancelMenu();
    h.Idle();
    EXPECT_TRUE(h.Running());
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostileSsid, ::testing::ValuesIn(kCases), testsupport::PrintedCaseName());

}  // namespace

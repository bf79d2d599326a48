// The radio groups of the program's pages, clicked with the pointer in the running program:
// in each group the button clicked is the one checked, and every other button of the group is
// not, whichever button was checked before. Groups whose buttons the pages never show (the
// Advanced page's HT and WMM choices, the General Config tab's power-save pair, the server
// certificate page's name rule) are left out.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "advanced/CPage80211nSettingDlg.h"
#include "advanced/CPageSSODlg.h"
#include "controller/CHideDlg.h"
#include "mainwnd/BarCommandIds.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageClientCertificationDlg.h"
#include "profiles/CPageNamePasswordDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "tests/profileeditor/EditorDriver.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace editor_test;

namespace {

// A left click in the middle of the control, as the pointer makes it.
void PointerClick(ProgramHarness& h, CWnd* dialog, int id) {
  CWnd* item = dialog->GetDlgItem(id);
  ASSERT_NE(item, nullptr) << "no control " << id;
  const HWND hwnd = item->GetSafeHwnd();
  ASSERT_TRUE(IsWindowVisible(hwnd)) << "control " << id << " is not shown";
  ASSERT_TRUE(IsWindowEnabled(hwnd)) << "control " << id << " takes no input";
  RECT r{};
  GetClientRect(hwnd, &r);
  plat::ClickAt(hwnd, (r.right - r.left) / 2, (r.bottom - r.top) / 2);
  h.Idle();
}

void ShowBarPage(ProgramHarness& h, UINT barId) {
  h.Post(GetDlgItem(Main()->m_pTabHost->GetSafeHwnd(), barId), BM_CLICK);
  h.Idle();
}

void ShowSecurityTab(ProgramHarness& h) {
  OpenNew(h);
  Click(h, Editor()->m_pBtnSecurity);
  h.Idle();
}

void Show8021XPage(ProgramHarness& h, UINT method, int page) {
  ShowSecurityTab(h);
  Command(h, Security(), IDM_AUTH_WPA2);
  Click(h, Editor()->m_pBtn8021X);
  Command(h, Eap(), method);
  Click(h, Eap()->m_pTabButtons[page]);
  h.Idle();
}

struct GroupCase {
  const char* name;
  // Brings the group on screen; returns the dialog that holds it.
  std::function<CWnd*(ProgramHarness&)> open;
  std::vector<int> radios;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

const GroupCase kGroups[] = {
    {"NetworkSort",
     [](ProgramHarness& h) -> CWnd* {
       ShowBarPage(h, kIdNetwork);
       h.Advance(6000);
       return Main()->GetSiteSurveyPage();
     },
     {IDC_SURVEY_SORT_SSID, IDC_SURVEY_SORT_CHANNEL, IDC_SURVEY_SORT_SIGNAL}},
    {"SingleSignOnSource",
     [](ProgramHarness& h) -> CWnd* {
       ShowBarPage(h, kIdSso);
       CWnd* page = Main()->m_pSsoPage;
       PointerClick(h, page, IDC_SSO_ENABLE);
       return page;
     },
     {IDC_SSO_SOURCE_WINLOGON, IDC_SSO_SOURCE_PROFILE, IDC_SSO_SOURCE_PROMPT}},
    {"TransmitKey",
     [](ProgramHarness& h) -> CWnd* {
       ShowSecurityTab(h);
       Command(h, Security(), IDM_CIPHER_WEP);
       h.Idle();
       return Security();
     },
     {IDC_AE_KEY1_USE, IDC_AE_KEY2_USE, IDC_AE_KEY3_USE, IDC_AE_KEY4_USE}},
    {"LeapCipher",
     [](ProgramHarness& h) -> CWnd* {
       ShowSecurityTab(h);
       Command(h, Security(), IDM_AUTH_LEAP);
       h.Idle();
       return Security();
     },
     {IDC_AE_LEAP_WEP, IDC_AE_LEAP_TKIP, IDC_AE_LEAP_AES}},
    {"ClientCertificateSource",
     [](ProgramHarness& h) -> CWnd* {
       Show8021XPage(h, IDM_EAP_TLS, CPage8021XDlg::kClientPage);
       return Eap()->m_pClientPage;
     },
     {IDC_CC_COMPUTER, IDC_CC_SMART_CARD}},
    {"FastPasswordMode",
     [](ProgramHarness& h) -> CWnd* {
       Show8021XPage(h, IDM_EAP_FAST, CPage8021XDlg::kNamePage);
       return Eap()->m_pNamePage;
     },
     {IDC_NP_SOFT_TOKEN, IDC_NP_STATIC_PASSWORD}},
    {"HtPowerSave",
     [](ProgramHarness& h) -> CWnd* {
       ShowBarPage(h, kId80211n);
       return Main()->m_p80211nPage;
     },
     {IDC_HT_SMPS_ENABLE, IDC_HT_SMPS_STATIC, IDC_HT_SMPS_DYNAMIC}},
    {"HtBlockAckSetup",
     [](ProgramHarness& h) -> CWnd* {
       ShowBarPage(h, kId80211n);
       return Main()->m_p80211nPage;
     },
     {IDC_HT_BA_MANUAL, IDC_HT_BA_AUTO}},
};

class RadioGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(RadioGroups, TheButtonClickedIsTheOnlyOneChecked) {
  const GroupCase c = GetParam();
  RunInFreshProcess([&c] {
    nlohmann::json scenario = Machine();
    scenario["os"]["singleSignOn"] = {{"installed", true}};
    ProgramHarness h(scenario);
    h.WriteFile(ProgramHarness::ProgramIniPath(), "[Page]\r\n11n Setting=1\r\n");
    h.Start();
    ASSERT_NE(Main(), nullptr);
    CWnd* dialog = c.open(h);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsWindowVisible()) << "the group's page is shown";
    // Every button in turn, then back to the first: each click leaves only itself checked.
    std::vector<int> order = c.radios;
    order.push_back(c.radios.front());
    for (int clicked : order) {
      PointerClick(h, dialog, clicked);
      // A page may hold its controls back until its next tick (the Network page's sort).
      h.Advance(2100);
      for (int id : c.radios) {
        EXPECT_EQ(h.Send(dialog->GetDlgItem(id)->GetSafeHwnd(), BM_GETCHECK), id == clicked ? BST_CHECKED : BST_UNCHECKED)
            << "button " << id << " after a click on " << clicked;
      }
    }
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(Pages, RadioGroups, ::testing::ValuesIn(kGroups), testsupport::PrintedCaseName());

}  // namespace

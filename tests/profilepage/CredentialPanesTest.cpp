// The drawer's authentication log and credential prompts in the running program: what each
// shows for the active configuration, and how each answers.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/StationConfig.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/CAuthenStatusDlg.h"
#include "profiles/CInvalidIDPW.h"
#include "profiles/CPeapSettingDlg.h"
#include "tests/profilepage/ProfilePageDriver.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace profilepage_test {
namespace {

// The configuration the controller applied at start, with its 802.1X method set as a
// connect to such a network would leave it.
void SetActiveEapMethod(ULONG method) {
  // The shared configuration is touched only under its lock, and it must exist by now, so callers
  // run Start first. A null pointer ends this helper alone: the calling test is marked failed but
  // runs on.
  std::lock_guard lock(g_ActiveConfigLock);
  ASSERT_NE(g_pActiveStationConfig, nullptr);
  g_pActiveStationConfig->EapMethod = method;
}

// The control's own visibility (the pane itself may be hidden in the closed drawer).
bool Shown(CWnd* dialog, int id) {
  // IsWindowVisible would also need each parent to be visible, so the control's own style bit is
  // read instead.
  return (GetWindowLongA(dialog->GetDlgItem(id)->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

// What showing the pane in the drawer tells it.
void TellShown(ProgramHarness& h, CWnd* pane) { h.Send(pane->GetSafeHwnd(), WM_SHOWWINDOW, TRUE, 0); }

// A ring slot holds the text and the posted message carries just the slot's index, so the test
// fills slots by hand and then posts 3, 4 and 200.
TEST(AuthenticationStatus, LogsRingEntriesAndClearsTheRingOnOk) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    OpenWindow(h);
    CAuthenStatusDlg* pane = Main()->m_pAuthenStatusPane;
    ASSERT_NE(pane, nullptr);
    // Finding the prefix at position 0 means the text starts with it; the size check that follows
    // proves that something comes after the prefix.
    EXPECT_EQ(h.DlgItemText(pane->GetSafeHwnd(), IDC_AUTHEN_CARD_NAME).rfind("Card Name >> ", 0), 0u);
    EXPECT_GT(h.DlgItemText(pane->GetSafeHwnd(), IDC_AUTHEN_CARD_NAME).size(), std::strlen("Card Name >> "));

    std::strcpy(g_AuthStatusRing[3], "EAP authentication started");
    g_AuthStatusRing[4][0] = '\0';
    h.Post(pane->GetSafeHwnd(), WMU_AUTH_STATUS, 3);
    h.Post(pane->GetSafeHwnd(), WMU_AUTH_STATUS, 4);
    h.Post(pane->GetSafeHwnd(), WMU_AUTH_STATUS, 200);
    ASSERT_EQ(pane->Log().size(), 2u) << "an index past the ring is ignored";
    EXPECT_EQ(pane->Log()[0].strText.str(), "EAP authentication started");
    // An empty slot still makes an entry, which is why three posts give two entries: slots 3 and 4
    // count, index 200 does not.
    EXPECT_EQ(pane->Log()[1].strText.str(), "NULL STRING");
    // The length is asserted before fixed positions are read, so none of them can lie past the
    // end. A time such as "08:15:30.250 " fits, with its trailing space at position 12.
    const std::string time = pane->Log()[0].strTime.str();
    ASSERT_EQ(time.size(), 13u) << time;
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[8], '.');
    EXPECT_EQ(time[12], ' ');

    // "OK" acts as a signal and not as an entry: it arrives through slot 7, empties slot 3 as
    // well, and adds no third line to the log.
    std::strcpy(g_AuthStatusRing[7], "OK");
    h.Post(pane->GetSafeHwnd(), WMU_AUTH_STATUS, 7);
    EXPECT_EQ(g_AuthStatusRing[3][0], '\0') << "the whole ring is emptied";
    EXPECT_EQ(pane->Log().size(), 2u) << "the log stays until the next refresh";
    h.Stop();
  });
}

TEST(AuthenticationStatus, AManualConnectionShowsNoProfileName) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    OpenWindow(h);
    {
      // The braces release the lock before the pane is told it is shown, so the test does not hold
      // it while the program refreshes the pane.
      std::lock_guard lock(g_ActiveConfigLock);
      ASSERT_NE(g_pActiveStationConfig, nullptr);
      g_pActiveStationConfig->UseBssid = 1;
    }
    TellShown(h, Main()->m_pAuthenStatusPane);
    h.Advance(100);
    EXPECT_EQ(h.DlgItemText(Main()->m_pAuthenStatusPane->GetSafeHwnd(), IDC_AUTHEN_PROFILE_NAME),
              "Connected by manual...");
    h.Stop();
  });
}

TEST(CredentialPrompts, AnEapTlsConfigurationAsksForTheIdentityOnly) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    // The method is set before the window is opened, because nothing later in this test tells the
    // pane to look at the configuration again.
    SetActiveEapMethod(1);
    OpenWindow(h);
    CInvalidIDPW* pane = Main()->m_pInvalidIdPwPane;
    EXPECT_TRUE(Shown(pane, IDC_INVALID_IDENTITY));
    EXPECT_FALSE(Shown(pane, IDC_INVALID_PASSWORD));
    EXPECT_FALSE(Shown(pane, IDC_INVALID_DOMAIN));
    h.Stop();
  });
}

TEST(CredentialPrompts, EapFastAsksForPasswordAndDomainToo) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    SetActiveEapMethod(3);
    OpenWindow(h);
    CInvalidIDPW* pane = Main()->m_pInvalidIdPwPane;
    for (int id : {IDC_INVALID_IDENTITY, IDC_INVALID_PASSWORD, IDC_INVALID_DOMAIN}) EXPECT_TRUE(Shown(pane, id)) << id;
    h.Stop();
  });
}

// The one-time password prompt insists on an identity, then on a password unless none is
// asked for; OK with both ends its wait with 1.
TEST(CredentialPrompts, ThePeapPromptChecksIdentityThenPassword) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    SetActiveEapMethod(0);
    OpenWindow(h);
    CPeapSettingDlg* pane = Main()->m_pPeapSettingPane;
    TellShown(h, pane);
    EXPECT_EQ(h.DlgItemText(pane->GetSafeHwnd(), IDC_PEAP_DESCRIPTION), "Description : Peap Setting - One Time Password");
    EXPECT_EQ(h.DlgItemText(pane->GetSafeHwnd(), IDC_PEAP_IDENTITY_LABEL), "Tunnel Identity");

    // Presses OK and returns the text of the message box it raised, or an empty string when the
    // foreground window stayed the same. The box is closed before returning, so the next press
    // starts from the pane again.
    auto pressOk = [&] {
      const HWND before = GetForegroundWindow();
      h.Post(pane->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
      const HWND box = GetForegroundWindow();
      if (box == before) return std::string();
      const std::string text = h.DlgItemText(box, IDC_MESSAGE_TEXT);
      h.Post(box, WM_COMMAND, IDOK, 0);
      return text;
    };
    // Cleared first, so that a later 1 can only come from the accepted OK.
    g_nPeapSettingResult = 0;
    EXPECT_EQ(pressOk(), "Must input Identity");
    h.Send(pane->GetDlgItem(IDC_PEAP_IDENTITY)->GetSafeHwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("m.okafor"));
    EXPECT_EQ(pressOk(), "Must input Password");
    EXPECT_EQ(g_nPeapSettingResult, 0) << "the prompt still waits";
    // With an identity typed and the password still empty, this flag alone decides whether the
    // third press is accepted.
    pane->m_bNoPassword = TRUE;
    EXPECT_EQ(pressOk(), "");
    EXPECT_EQ(g_nPeapSettingResult, 1);
    EXPECT_EQ(pane->m_strIdentity.str(), "m.okafor");
    h.Stop();
  });
}

}  // namespace
}  // namespace profilepage_test

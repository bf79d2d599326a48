// The connect-time security editor in the running program: it fills the site survey's pending
// security only once its checks pass, reads the driver's CCX switches when it opens, and
// Cancel leaves the pending security as the opening reset it.
#include <gtest/gtest.h>

#include <string>

#include "controller/CoreGlobals.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/CSecurityEditorDlg.h"
#include "tests/profileeditor/EditorDriver.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RunOnUi.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace editor_test;

namespace {

// The page is looked up through Main() on each call, so this and Tab() are for use after
// h.Start(), when the program's windows exist.
CPageSiteSurveyDlg* Survey() { return Main()->GetSiteSurveyPage(); }
CPageAuthEncryDlg* Tab() { return SecurityEditor()->m_pSecurityTab; }

// Seven characters are refused and eight accepted, so the two tries sit on either side of the
// limit. The refused OK must leave Psk empty and the drawer open; the accepted one fills the
// record and closes the drawer.
TEST(SecurityEditor, AHiddenWpa2PskNetworkTakesItsKeyOnlyOnceItIsLongEnough) {
  // The program keeps state in globals such as g_bLowerPaneOpen, so the body runs in a process of
  // its own and starts without what another test left there.
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    OpenSecurityEditor(h, "Hidden-Attic", 5, "AES");
    EXPECT_EQ(Tab()->InProfileEditor, 0);
    EXPECT_EQ(Editor()->m_pSecurityTab->InProfileEditor, 1) << "each editor keeps its own tab";
    EXPECT_EQ(Tab()->AuthIndex, 6);
    EXPECT_EQ(Tab()->CipherIndex, 3);
    Type(h, Tab(), IDC_SEC_PSK, "seven77");
    PressOk(h, SecurityEditor());
    EXPECT_EQ(HintOf(Tab(), IDC_SEC_PSK),
              "Invalid WPA Pre-Shared key. WPA-PSK used field should use more than 8 characters.");
    EXPECT_TRUE(Survey()->m_PendingSecurity.Psk.IsEmpty());
    EXPECT_TRUE(g_bLowerPaneOpen);

    Type(h, Tab(), IDC_SEC_PSK, "eight888");
    PressOk(h, SecurityEditor());
    EXPECT_EQ(std::string(Survey()->m_PendingSecurity.Psk), "eight888");
    EXPECT_EQ(Survey()->m_PendingSecurity.AuthIndex, 6u);
    EXPECT_FALSE(g_bLowerPaneOpen) << "the connect goes on with the drawer closed";
    h.Stop();
  });
}

TEST(SecurityEditor, AHiddenWepNetworkOpensWithOpenAndWepAndFillsTheTransmitKey) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    OpenSecurityEditor(h, "Hidden-Shed", 0, "");
    EXPECT_EQ(Tab()->AuthIndex, 0);
    EXPECT_EQ(Tab()->CipherIndex, 1);
    // These 26 hex digits make 13 bytes: KeyLength[0] becomes 13, the last key byte 0x0c lands in
    // Key[0][12], and Key[0][13] holds the zero after it.
    Type(h, Tab(), IDC_SEC_KEY1, "000102030405060708090a0b0c");
    PressOk(h, SecurityEditor());
    EXPECT_EQ(TakeMessage(h), std::nullopt);
    const _PROFILE_SECURITY_DATA& r = Survey()->m_PendingSecurity;
    EXPECT_EQ(r.CipherIndex, 1u);
    EXPECT_EQ(r.KeyLength[0], 13u);
    EXPECT_EQ(r.Key[0][12], 0x0c);
    EXPECT_EQ(r.Key[0][13], 0);
    h.Stop();
  });
}

TEST(SecurityEditor, OpeningReadsTheCckmSwitchAndCancelKeepsTheResetRecord) {
  RunInFreshProcess([] {
    nlohmann::json machine = Machine();
    // The switch has to be in the machine description before the harness is built from it. The
    // value 2 must turn CCKM on and leave CCX off.
    testsupport::AdapterDevice(machine)["driverKey"]["CCX2Control"] = 2;
    ProgramHarness h(machine);
    h.Start();
    // Both fields are seeded with the opposite of what is expected later. If opening left them
    // alone, Psk would still read "left-from-before" and m_bCcxEnabled would still be 1.
    testsupport::RunOnUi(h, [] {
      Survey()->m_PendingSecurity.Psk = "left-from-before";
      Survey()->m_bCcxEnabled = 1;
    });
    OpenSecurityEditor(h, "Hidden-Attic", 5, "TKIP");
    EXPECT_EQ(Survey()->m_bCckmEnabled, 1u);
    EXPECT_EQ(Survey()->m_bCcxEnabled, 0u);
    EXPECT_EQ(Tab()->CipherIndex, 2) << "the survey's cipher text picks TKIP";
    // This key is long enough to be accepted, so Psk stays empty because of Cancel and not because
    // a check refused the text.
    Type(h, Tab(), IDC_SEC_PSK, "eight888");
    Click(h, SecurityEditor(), IDC_PANE_CANCEL);
    EXPECT_FALSE(g_bLowerPaneOpen);
    EXPECT_TRUE(Survey()->m_PendingSecurity.Psk.IsEmpty());
    h.Stop();
  });
}

}  // namespace

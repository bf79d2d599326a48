// What the profile editor tells whoever waits for it (the site survey's connect), and the
// tabs of its 802.1X tab that the editing flow opens while the drawer is up.
#include <gtest/gtest.h>

#include <string>

#include "controller/CoreGlobals.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "profiles/CPageClientCertificationDlg.h"
#include "profiles/CPageEAPFastDlg.h"
#include "profiles/CPageNamePasswordDlg.h"
#include "profiles/CPageServerCertificationDlg.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/CSecurityEditorDlg.h"
#include "profiles/store/ProfileFileNames.h"
#include "profiles/store/ProfileIniStore.h"
#include "tests/profileeditor/EditorDriver.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RunOnUi.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace editor_test;

namespace {

// Enters nothing but the network name; the other fields keep what Create New put there.
void EnterOpenProfile(ProgramHarness& h) { SetComboText(h, General(), IDC_SYS_SSID, "Bramble Cafe"); }

TEST(EditorResult, OneOnlyWhenTheProfileWasWritten) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    // A folder where the profile file belongs: the save cannot replace it.
    ASSERT_TRUE(CreateDirectoryA(ProfileFilePath(g_strNetCfgInstanceId, kProfileFileProfiles), NULL));
    OpenNew(h);
    EnterOpenProfile(h);
    // Set to a value that is neither of the two results, so the 2 checked below must come from
    // this press of OK.
    g_nEditorResult = 0;
    PressOk(h, Editor());
    EXPECT_EQ(TakeMessage(h), std::nullopt) << "a write failure is not told";
    EXPECT_FALSE(g_bLowerPaneOpen) << "the editor closes once the checks passed";
    EXPECT_EQ(g_nEditorResult, 2) << "nothing was saved: the waiting connect must not go on";

    // Has to go before the second attempt, which needs the path free for the file.
    // RemoveDirectoryA succeeds only on an empty folder, so this also shows that the failed save
    // left nothing inside.
    ASSERT_TRUE(RemoveDirectoryA(ProfileFilePath(g_strNetCfgInstanceId, kProfileFileProfiles)));
    OpenNew(h);
    EnterOpenProfile(h);
    PressOk(h, Editor());
    // The variable still held 2 from the failed save, so reading 1 here proves that this save set
    // it.
    EXPECT_EQ(g_nEditorResult, 1);
    EXPECT_TRUE(SectionExists("PROF1"));
    h.Stop();
  });
}

TEST(EditorResult, CancelSaysTwoEvenWithTheDrawerClosed) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    OpenNew(h);
    EnterOpenProfile(h);
    g_nEditorResult = 0;
    Click(h, Editor(), IDC_PANE_CANCEL);
    EXPECT_FALSE(g_bLowerPaneOpen);
    EXPECT_EQ(g_nEditorResult, 2);
    EXPECT_FALSE(SectionExists("PROF1"));
    EXPECT_TRUE(Main()->m_pProfilePage->IsWindowVisible()) << "Cancel goes back to the profile list";

    g_nEditorResult = 0;
    // The drawer is already closed, so the handler is called directly instead of through its
    // button, and on the UI thread as a click would have it. The reset above makes sure the 2 is
    // not left from the first cancel.
    testsupport::RunOnUi(h, [] { Editor()->OnCancel(); });
    EXPECT_EQ(g_nEditorResult, 2);
    h.Stop();
  });
}

TEST(EditorTabs, EveryCredentialTabOpensWhileTheDrawerIsUp) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    OpenNew(h);
    SetComboText(h, General(), IDC_SYS_SSID, "Corp");
    Click(h, Editor()->m_pBtnSecurity);
    // The authentication is chosen before the 802.1X button is clicked, and the assertion below
    // stops the test if that tab did not open.
    Command(h, Security(), IDM_AUTH_WPA2);
    Click(h, Editor()->m_pBtn8021X);
    ASSERT_TRUE(Eap()->IsWindowVisible());
    // The order must follow m_pTabButtons, because one index picks both the button to click and
    // the page expected to show.
    CDialog* pages[4] = {Eap()->m_pNamePage, Eap()->m_pFastPage, Eap()->m_pClientPage, Eap()->m_pServerPage};
    // Index 1 is left out because its button is hidden until EAP-FAST is chosen further down.
    // Index 0 comes last, so its click has to bring the name page back after the others were
    // opened.
    for (int i : {2, 3, 0}) {
      Click(h, Eap()->m_pTabButtons[i]);
      EXPECT_EQ(TakeMessage(h), std::nullopt) << i;
      EXPECT_TRUE(pages[i]->IsWindowVisible()) << i;
    }
    EXPECT_FALSE(Eap()->m_pTabButtons[1]->IsWindowVisible()) << "PEAP has no EAP-FAST page";
    Command(h, Eap(), IDM_EAP_FAST);
    ASSERT_TRUE(Eap()->m_pTabButtons[1]->IsWindowVisible());
    Click(h, Eap()->m_pTabButtons[1]);
    EXPECT_EQ(TakeMessage(h), std::nullopt);
    EXPECT_TRUE(pages[1]->IsWindowVisible()) << "the EAP Fast tab opens from the editor";
    h.Stop();
  });
}

// Every opener sets the 802.1X tab's MD5 flag before the drawer opens: the profile editor's
// openers to 1, the connect-time security editor's to 0; showing the tab works it out again.
TEST(EditorOpeners, SetThe8021XTabsMd5FlagOfTheirEditor) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    h.Advance(6000);
    // Puts the flag at the opposite of the value expected next, so a check passes only if the
    // opener really wrote it: 0 before the profile editor's openers, 1 before the security
    // editor's.
    auto preset = [&h](CPage8021XDlg* tab, BOOL value) { testsupport::RunOnUi(h, [tab, value] { tab->AllowMd5 = value; }); };

    preset(Eap(), 0);
    OpenNew(h);
    EXPECT_EQ(Eap()->AllowMd5, 1) << "Create New";
    Click(h, Editor(), IDC_PANE_CANCEL);

    // Stored directly in the file and not through the editor, so the list page learns of it only
    // by the refresh that OpenEdit does first.
    WriteProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, "Kept", "SSID", "Oak Street");
    preset(Eap(), 0);
    OpenEdit(h, "Kept");
    EXPECT_EQ(Eap()->AllowMd5, 1) << "Edit";
    Click(h, Editor(), IDC_PANE_CANCEL);

    preset(Eap(), 0);
    AddToProfile(h, "Lindqvist-Home");
    // AddToProfile does not check that the drawer opened, so the test does it here before reading
    // the tabs.
    ASSERT_TRUE(g_bLowerPaneOpen);
    ASSERT_EQ(std::string(General()->Ssid), "Lindqvist-Home");
    EXPECT_EQ(Eap()->AllowMd5, 1) << "Add To Profile";
    Click(h, Editor(), IDC_PANE_CANCEL);

    // Taken from the security editor's own member, as Eap() returns the tab held by the profile
    // editor.
    CPage8021XDlg* connectTab = SecurityEditor()->m_p8021XTab;
    preset(connectTab, 1);
    OpenSecurityEditor(h, "Hidden-Attic", 5, "AES");
    ASSERT_TRUE(g_bLowerPaneOpen);
    EXPECT_EQ(connectTab->AllowMd5, 0) << "the security editor";
    h.Stop();
  });
}

}  // namespace

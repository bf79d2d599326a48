// The editors in the main window's drawer as the user opens them, captured headless into the
// screenshots folder: the profile editor on each of its tabs and the security editor.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/CSkylet2007.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/CPageClientCertificationDlg.h"
#include "profiles/CPageEAPFastDlg.h"
#include "profiles/CPageNamePasswordDlg.h"
#include "profiles/CPageServerCertificationDlg.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/CSecurityEditorDlg.h"
#include "tests/profileeditor/EditorDriver.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/screenshots/ShotScreen.h"
#include "tests/support/FreshProcess.h"

using shots::ShotScreen;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace editor_test;

namespace {

// Taking the address of theApp makes this test program depend on the object that defines it, so
// the linker has to bring it in. The volatile pointer keeps the compiler from treating the
// variable as removable, though nothing here reads it.
CWinApp* volatile g_application = &theApp;

// Returns false when the capture is empty or the PNG cannot be written, which the callers turn
// into a fatal failure. A drawer without ink is recorded as a plain failure, so the picture is
// still saved and can be looked at.
bool Save(ShotScreen& screen, ProgramHarness& h, const std::string& name) {
  const HWND main = Main()->GetSafeHwnd();
  const plat::RgbaImage shot = screen.capture(h, main, {});
  if (shot.empty()) return false;
  // Left, top, right and bottom: a strip 380 wide and 60 high in the captured picture.
  RECT drawer = {20, 360, 400, 420};
  EXPECT_TRUE(shots::HasInk(shot, drawer)) << name << ": the drawer is drawn";
  return plat::SavePng(shot, shots::ShotPath(screen.fileName(name)));
}

TEST(EditorShot, TheProfileEditorOnEachTabAndTheSecurityEditor) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    ShotScreen screen("");
    // The two hooks are registered before Start, because they open and close the screen around the
    // program's run.
    h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
    h.Start();
    h.Advance(6000);
    OpenNew(h);
    SetComboText(h, General(), IDC_SYS_SSID, "Lindqvist-Home");
    ASSERT_TRUE(Save(screen, h, "editor_general_config"));

    Click(h, Editor()->m_pBtnSecurity);
    Command(h, Security(), IDM_AUTH_WPA2_PSK);
    Command(h, Security(), IDM_CIPHER_AES);
    Type(h, Security(), IDC_SEC_PSK, "amber-lantern-42");
    ASSERT_TRUE(Save(screen, h, "editor_security_wpa2psk"));

    // The same draft is switched from WPA2-PSK to shared key, with the editor still open from the
    // step above.
    Command(h, Security(), IDM_AUTH_SHARED);
    Type(h, Security(), IDC_SEC_KEY1, "0a1b2c3d4e");
    ASSERT_TRUE(Save(screen, h, "editor_security_wep"));

    Command(h, Security(), IDM_AUTH_WPA2);
    Command(h, Security(), IDM_CIPHER_AES);
    Click(h, Editor()->m_pBtn8021X);
    Type(h, Eap()->m_pNamePage, IDC_NAME_IDENTITY, "alice");
    Type(h, Eap()->m_pNamePage, IDC_NAME_TUNNEL_ID, "alice@corp");
    ASSERT_TRUE(Save(screen, h, "editor_8021x"));
    // Cancel ends the draft before the security editor is opened.
    Click(h, Editor(), IDC_PANE_CANCEL);

    OpenSecurityEditor(h, "Hidden-Attic", 5, "AES");
    ASSERT_TRUE(Save(screen, h, "security_editor"));
    h.Stop();
  });
}

}  // namespace

// Pictures of the security tabs and the credential pages as the editor shows them (headless),
// into the build folder's doc-screenshots/: the Security tab with WEP keys and with its
// authentication menu open, the LEAP view, and the 802.1X tab on each of its pages.
#include <gtest/gtest.h>

#include <thread>

#include "platform/gdi/Screenshot.h"
#include "platform/user/MenuApi.h"
#include "profiles/CPageClientCertificationDlg.h"
#include "profiles/CPageEAPFastDlg.h"
#include "res/resource.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/securitytabs/TabsFixture.h"

using testsupport::ProgramHarness;

namespace tabstest {
namespace {

// The editor with the popups on screen, captured from a thread of its own.
plat::RgbaImage Shoot(TabsHost& tabs, std::vector<HWND> popups = {}) {
  plat::RgbaImage shot;
  // The join right after makes the capture synchronous: the references the lambda holds stay valid
  // while it runs, and shot is fully written before it is returned.
  std::thread capturer([&] { shot = shots::Compose(tabs.Frame(), popups); });
  capturer.join();
  return shot;
}

// A failed ASSERT leaves only this function, so the calling test goes on to its next picture. The
// empty check comes first, so an image without pixels never reaches the PNG writer.
void Save(const plat::RgbaImage& shot, const char* name) {
  ASSERT_FALSE(shot.empty());
  ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath(name))) << name;
}

// Both rectangles are in screen coordinates; taking away the frame's corner gives the control's
// place in the captured picture. With the frame at (40, 40), a control at (60, 100) comes out at
// (20, 60).
RECT InFrame(TabsHost& tabs, CWnd* dialog, int id) {
  RECT r{}, base{};
  ::GetWindowRect(::GetDlgItem(dialog->GetSafeHwnd(), id), &r);
  ::GetWindowRect(tabs.Frame(), &base);
  ::OffsetRect(&r, -base.left, -base.top);
  return r;
}

TEST(TabShots, SecurityTab) {
  WithTabs(Editor::Profile, [](ProgramHarness& h, TabsHost& tabs) {
    CreateNew(tabs);
    tabs.OpenMenu(tabs.security, IDC_AE_CIPHER);
    ASSERT_TRUE(tabs.Choose(ID_CIPHER_WEP));
    tabs.Type(tabs.security, IDC_AE_KEY1, "0A1B2C3D4E");
    h.Advance(100);
    const plat::RgbaImage wep = Shoot(tabs);
    Save(wep, "security_tab_wep");
    for (int id : {IDC_AE_AUTH, IDC_AE_CIPHER, IDC_AE_KEY1, IDC_AE_KEY1_FORMAT, IDC_AE_8021X}) {
      EXPECT_TRUE(shots::HasInk(wep, InFrame(tabs, tabs.security, id))) << "control " << id;
    }

    // The menu has to stay open through the capture, so the choice that ends it comes after the
    // picture is saved.
    HMENU menu = tabs.OpenMenu(tabs.security, IDC_AE_AUTH);
    ASSERT_NE(menu, nullptr);
    h.Advance(100);
    Save(Shoot(tabs, {plat::ActivePopupMenu()}), "security_tab_auth_menu");
    tabs.Choose(ID_AUTH_WPA2_PSK);
    tabs.Type(tabs.security, IDC_AE_PSK, "quiet-garden-17");
    h.Advance(100);
    Save(Shoot(tabs), "security_tab_wpa2_psk");

    // Sets the members directly instead of typing, so the work is run on the tabs' thread.
    // UpdateData(FALSE) carries the members into the controls.
    tabs.Run([&tabs] {
      tabs.security->AuthIndex = 2;
      tabs.security->LeapView = 1;
      tabs.security->LeapIdentity = "walker";
      tabs.security->UpdateData(FALSE);
      tabs.security->LoadFromProfile();
    });
    h.Advance(100);
    Save(Shoot(tabs), "security_tab_leap");
  });
}

TEST(TabShots, EapTabAndItsPages) {
  WithTabs(Editor::Profile, [](ProgramHarness& h, TabsHost& tabs) {
    CreateNew(tabs);
    tabs.OpenMenu(tabs.security, IDC_AE_AUTH);
    // Build leaves the 8021X button disabled, so an 802.1X authentication is chosen before that
    // button is clicked.
    ASSERT_TRUE(tabs.Choose(ID_AUTH_WPA2));
    _PROFILE_SECURITY_DATA r;
    r.Eap.EapMethod = 0;
    r.Eap.PeapInner = 13;
    r.Eap.Identity = "ann@corp.example";
    r.Eap.TunnelId = "ann";
    r.Eap.DomainName = "CORP";
    r.Eap.UseServerCert = 1;
    r.Eap.ServerName = "radius.corp.example";
    tabs.Run([&] { tabs.eap->LoadFromProfile(r); });
    tabs.Click(tabs.eapButton->GetSafeHwnd());
    h.Advance(100);
    const plat::RgbaImage names = Shoot(tabs);
    Save(names, "eap_tab_name_password");
    EXPECT_TRUE(shots::HasInk(names, InFrame(tabs, tabs.eap, IDC_X_METHOD)));

    // The loop below looks names up by page number less one, so page 2 would take the second name;
    // the first is used for the EAP-FAST picture taken last.
    const char* files[] = {"eap_tab_eap_fast", "eap_tab_client_certificate", "eap_tab_server_certificate"};
    // The user picks the first personal certificate.
    tabs.Run([&] {
      CPageClientCertificationDlg* client = tabs.eap->m_pClientPage;
      // SetCurSel changes the row without telling the parent, so CBN_SELCHANGE is sent by hand to
      // make the page react as it would to a user's pick.
      client->Combo().SetCurSel(0);
      client->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CC_COMBO, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(client->Combo().GetSafeHwnd()));
    });
    for (int page : {CPage8021XDlg::kClientPage, CPage8021XDlg::kServerPage}) {
      tabs.Click(tabs.eap->m_pTabButtons[page]->GetSafeHwnd());
      h.Advance(100);
      Save(Shoot(tabs), files[page - 1]);
    }
    tabs.Run([&] {
      tabs.eap->Method = 3;
      tabs.eap->ApplyMethodSelection();
    });
    tabs.Click(tabs.eap->m_pTabButtons[CPage8021XDlg::kFastPage]->GetSafeHwnd());
    h.Advance(100);
    Save(Shoot(tabs), files[0]);
  }, kFastEnhancement);
}

}  // namespace
}  // namespace tabstest

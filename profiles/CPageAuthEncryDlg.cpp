/*
 * Edits authentication, encryption, WEP keys, pre-shared key and LEAP credentials, and keeps
 * choices that depend on each other consistent. Menu commands, profile loading and scan results
 * all go through SelectAuth and SelectCipher, which start the follow-up changes; OnUse8021XClicked
 * then sets the 802.1X tab and the WEP keys. Members and controls are synchronised with UpdateData
 * at many points, so the order of setting a control, reading it and writing it back matters
 * throughout. ValidateKeys checks the key that the final settings need.
 */
#include "profiles/CPageAuthEncryDlg.h"

#include <cstring>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"
#include "platform/kits/OrloMenu.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/EditorTabs.h"
#include "profiles/SecurityTabLooks.h"

namespace {

// Commands and captions by authentication and encryption index.
constexpr UINT kAuthCommands[8] = {ID_AUTH_OPEN, ID_AUTH_SHARED,  ID_AUTH_LEAP,     ID_AUTH_WPA,
                                   ID_AUTH_WPA_PSK, ID_AUTH_WPA2, ID_AUTH_WPA2_PSK, ID_AUTH_WPA_NONE};
// AuthIndex follows this order, and the code compares it with plain numbers: 0 and 1 are Open and
// Shared, 2 is LEAP, 4, 6 and 7 use a pre-shared key, and 3 and 5 use 802.1X.
constexpr const char* kAuthCaptions[8] = {"Open", "Shared", "LEAP", "WPA", "WPA-PSK", "WPA2", "WPA2-PSK", "WPA-None"};
constexpr UINT kCipherCommands[4] = {ID_CIPHER_NONE, ID_CIPHER_WEP, ID_CIPHER_TKIP, ID_CIPHER_AES};
// CipherIndex follows this order: 0 and 1 go with Open and Shared, 2 and 3 with the WPA family.
constexpr const char* kCipherCaptions[4] = {"None", "WEP", "TKIP", "AES"};

// The key block, key by key.
constexpr int kKeyRadios[4] = {IDC_AE_KEY1_USE, IDC_AE_KEY2_USE, IDC_AE_KEY3_USE, IDC_AE_KEY4_USE};
constexpr int kKeyLabels[4] = {IDC_AE_KEY1_LABEL, IDC_AE_KEY2_LABEL, IDC_AE_KEY3_LABEL, IDC_AE_KEY4_LABEL};
constexpr int kKeyFormats[4] = {IDC_AE_KEY1_FORMAT, IDC_AE_KEY2_FORMAT, IDC_AE_KEY3_FORMAT, IDC_AE_KEY4_FORMAT};
constexpr int kKeyEdits[4] = {IDC_AE_KEY1, IDC_AE_KEY2, IDC_AE_KEY3, IDC_AE_KEY4};
constexpr UINT kKeyFormatMenus[4] = {IDR_KEY1_FORMAT_MENU, IDR_KEY2_FORMAT_MENU, IDR_KEY3_FORMAT_MENU,
                                     IDR_KEY4_FORMAT_MENU};
constexpr UINT kKeyFormatToolbars[4] = {IDB_MENU_KEY1_FORMAT, IDB_MENU_KEY2_FORMAT, IDB_MENU_KEY3_FORMAT,
                                        IDB_MENU_KEY4_FORMAT};
constexpr int kLeapRadios[3] = {IDC_AE_LEAP_WEP, IDC_AE_LEAP_TKIP, IDC_AE_LEAP_AES};

// What a key format means for its edit: caption, accepted characters, text limit.
struct FormatRow {
  const char* caption;
  WORD mask;
  int limit;
};
// Indexed by KeyFormat. Both limits are the longest WEP key, since 26 hex digits and 13 characters
// each make 13 bytes.
constexpr FormatRow kFormatRows[2] = {{"Hexadecimal", CSmartEdit::SES_HEXADECIMAL, 26},
                                      {"ASCII", CSmartEdit::SES_ALL, 13}};

// The encryption menu by authentication: each item enabled, greyed, left as it is, or enabled
// on an infrastructure network only.
enum class Item { On, Grey, Keep, OnInfrastructure };
struct CipherMenuRow {
  Item none, wep, tkip, aes;
};
constexpr CipherMenuRow kCipherMenu[8] = {
    {Item::On, Item::On, Item::Grey, Item::Grey},                                  // Open
    {Item::Grey, Item::On, Item::Grey, Item::Grey},                                // Shared
    {Item::Keep, Item::On, Item::Grey, Item::Grey},                                // LEAP
    {Item::Grey, Item::Grey, Item::OnInfrastructure, Item::On},                    // WPA
    {Item::Grey, Item::Grey, Item::OnInfrastructure, Item::On},                    // WPA-PSK
    {Item::Grey, Item::Grey, Item::OnInfrastructure, Item::On},                    // WPA2
    {Item::Grey, Item::Grey, Item::OnInfrastructure, Item::On},                    // WPA2-PSK
    {Item::Grey, Item::Grey, Item::OnInfrastructure, Item::On},                    // WPA-None
};

constexpr char kHintPskShort[] = "Invalid WPA Pre-Shared key. WPA-PSK used field should use more than 8 characters.";
constexpr char kHintPskHex[] = "Invalid WPA Pre-Shared key. WPA-PSK use field should be 64 hex digits.";
constexpr char kHintHexKey[] = "Invalid WEP Key %d length. WEP Key should be 10 or 26 hex digits";
constexpr char kHintAsciiKey[] = "Invalid WEP Key %d length. WEP Key should be 5 or 13 ascii characters";

constexpr int kPskMaxChars = 64;
constexpr int kMd5Method = 4;

void SetItem(OrloMenu* menu, UINT id, Item item, BOOL infrastructure) {
  if (item == Item::Keep) return;
  // An item for infrastructure networks turns grey on an ad hoc one.
  const BOOL on = item == Item::On || (item == Item::OnInfrastructure && infrastructure);
  menu->EnableMenuItem(id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

BOOL IsAllHex(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    // 255 marks a character that is not a hex digit. An empty text passes, so callers test the
    // length as well.
    if (HexDigitValue(text[i]) == 255) return FALSE;
  }
  return TRUE;
}

BOOL IsAdhocWpa2PskSupported() {
  return g_pHideDlg != NULL && g_pHideDlg->m_NativeWifi.IsAdhocWpa2PskSupported();
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageAuthEncryDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_AE_8021X, &CPageAuthEncryDlg::OnUse8021XClicked)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_AE_KEY1_USE, IDC_AE_KEY4_USE, &CPageAuthEncryDlg::OnDefaultKeyRadio)
  ON_BN_CLICKED(IDC_AE_LEAP_WEP, &CPageAuthEncryDlg::OnLeapCipherClicked)
  ON_BN_CLICKED(IDC_AE_LEAP_TKIP, &CPageAuthEncryDlg::OnLeapCipherClicked)
  ON_BN_CLICKED(IDC_AE_LEAP_AES, &CPageAuthEncryDlg::OnLeapCipherClicked)
  ON_BN_CLICKED(IDC_AE_SHOW_PASSWORD, &CPageAuthEncryDlg::OnShowPasswordClicked)
  ON_COMMAND_RANGE(ID_AUTH_OPEN, ID_AUTH_OPEN, &CPageAuthEncryDlg::SelectAuth)
  ON_COMMAND_RANGE(ID_AUTH_SHARED, ID_AUTH_SHARED, &CPageAuthEncryDlg::SelectAuth)
  ON_COMMAND_RANGE(ID_AUTH_LEAP, ID_AUTH_WPA2_PSK, &CPageAuthEncryDlg::SelectAuth)
  ON_COMMAND_RANGE(ID_AUTH_WPA_NONE, ID_AUTH_WPA_NONE, &CPageAuthEncryDlg::SelectAuth)
  ON_COMMAND_RANGE(ID_CIPHER_NONE, ID_CIPHER_AES, &CPageAuthEncryDlg::SelectCipher)
  ON_COMMAND_RANGE(ID_KEY1_HEX, ID_KEY4_ASCII, &CPageAuthEncryDlg::OnKeyFormat)
  ON_MESSAGE(WMU_AUTH_MENU_POPUP, &CPageAuthEncryDlg::OnAuthMenuPopup)
  ON_MESSAGE(WMU_CIPHER_MENU_POPUP, &CPageAuthEncryDlg::OnCipherMenuPopup)
END_MESSAGE_MAP()

CPageAuthEncryDlg::CPageAuthEncryDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Changes members only. Callers must follow with OnKeyFormat, because key formats are not part of
// the data exchange, and with UpdateData(FALSE) to reach the controls.
void CPageAuthEncryDlg::ResetMembers() {
  AuthIndex = 0;
  CipherIndex = 0;
  Use8021X = 0;
  DefaultKeyIndex = 0;
  for (int& format : KeyFormat) format = 0;
  Psk.Empty();
  for (CString& key : KeyText) key.Empty();
  LeapIdentity.Empty();
  LeapPassword.Empty();
  LeapDomain.Empty();
  LeapCipher = 0;
  LeapView = 0;
  Infrastructure = 1;
  ShowPassword = 0;
}

// AuthIndex, CipherIndex and KeyFormat are not exchanged here: their buttons show only captions,
// so the Select methods and OnKeyFormat keep member and caption together.
void CPageAuthEncryDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_AE_AUTH, m_btnAuth);
  DDX_Control(pDX, IDC_AE_CIPHER, m_btnCipher);
  DDX_Control(pDX, IDC_AE_8021X, m_chk8021X);
  DDX_Control(pDX, IDC_AE_PSK, m_editPsk);
  DDX_Control(pDX, IDC_AE_WEP_SEPARATOR, m_sepWep);
  for (int i = 0; i < 4; ++i) {
    DDX_Control(pDX, kKeyRadios[i], m_rbKey[i]);
    DDX_Control(pDX, kKeyFormats[i], m_btnKeyFormat[i]);
    DDX_Control(pDX, kKeyEdits[i], m_editKey[i]);
  }
  DDX_Control(pDX, IDC_AE_SHOW_PASSWORD, m_chkShowPassword);
  DDX_Control(pDX, IDC_AE_LEAP_ID, m_editLeapId);
  DDX_Control(pDX, IDC_AE_LEAP_PASSWORD, m_editLeapPassword);
  DDX_Control(pDX, IDC_AE_LEAP_DOMAIN, m_editLeapDomain);
  for (int i = 0; i < 3; ++i) DDX_Control(pDX, kLeapRadios[i], m_rbLeap[i]);

  DDX_Check(pDX, IDC_AE_8021X, Use8021X);
  // DDX_Radio gives 0 to 3 for the four keys, or -1 when none is checked; TransmitKey turns -1
  // into key 0.
  DDX_Radio(pDX, IDC_AE_KEY1_USE, DefaultKeyIndex);
  DDX_Text(pDX, IDC_AE_PSK, Psk);
  // DDV_MaxChars works on the control of the DDX_Text just above and must stay directly after it.
  DDV_MaxChars(pDX, Psk, kPskMaxChars);
  for (int i = 0; i < 4; ++i) DDX_Text(pDX, kKeyEdits[i], KeyText[i]);
  DDX_Check(pDX, IDC_AE_SHOW_PASSWORD, ShowPassword);
  DDX_Text(pDX, IDC_AE_LEAP_ID, LeapIdentity);
  DDX_Text(pDX, IDC_AE_LEAP_PASSWORD, LeapPassword);
  DDX_Text(pDX, IDC_AE_LEAP_DOMAIN, LeapDomain);
  DDX_Radio(pDX, IDC_AE_LEAP_WEP, LeapCipher);
}

LRESULT CPageAuthEncryDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPageAuthEncryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Matches key format 0, which is hexadecimal.
  for (CSmartEdit& edit : m_editKey) edit.SetAcceptMask(CSmartEdit::SES_HEXADECIMAL);
  ShowControlWithCaption(this, GetDlgItem(IDC_AE_AUTH_LABEL), 273);
  ShowControlWithCaption(this, GetDlgItem(IDC_AE_CIPHER_LABEL), 139);
  ShowControlWithCaption(this, GetDlgItem(IDC_AE_PSK_LABEL), 140);
  ShowControlWithCaption(this, &m_sepWep, 141);
  // Caption ids run in key order: 142 for key 1 up to 145 for key 4.
  for (int i = 0; i < 4; ++i) ShowControlWithCaption(this, GetDlgItem(kKeyLabels[i]), 142 + i);
  ShowControlWithCaption(this, GetDlgItem(IDC_AE_SHOW_PASSWORD_LABEL), 1243);

  StyleDropButton(m_btnAuth, IDR_AUTH_MENU, IDB_MENU_AUTH, this, WMU_AUTH_MENU_POPUP);
  StyleDropButton(m_btnCipher, IDR_CIPHER_MENU, IDB_MENU_CIPHER, this, WMU_CIPHER_MENU_POPUP);
  for (int i = 0; i < 4; ++i) {
    // Each key's button has its own popup message, so key 3 uses the first message plus 2.
    StyleDropButton(m_btnKeyFormat[i], kKeyFormatMenus[i], kKeyFormatToolbars[i], this,
                    WMU_KEY1_FORMAT_MENU_POPUP + i);
  }
  StyleCheckBox(m_chk8021X);
  StyleCheckBox(m_chkShowPassword);
  for (CButtonST& radio : m_rbKey) StyleRadio(radio);
  for (CButtonST& radio : m_rbLeap) StyleRadio(radio);
  ShowLeapControls(1);
  return TRUE;
}

void CPageAuthEncryDlg::OnPaint() { PaintPageWithRule(this); }

void CPageAuthEncryDlg::OnDestroy() {
  CDialog::OnDestroy();
  // The child windows still exist while the parent handles WM_DESTROY, so the buttons can be
  // destroyed here; one without a window is skipped.
  for (CButtonST* button : {&m_btnAuth, &m_btnCipher, &m_btnKeyFormat[0], &m_btnKeyFormat[1], &m_btnKeyFormat[2],
                            &m_btnKeyFormat[3]}) {
    if (button->m_hWnd != NULL) button->DestroyWindow();
  }
}

// ---- The editor around the tab ---------------------------------------------------------------

CPage8021XDlg* CPageAuthEncryDlg::Editor8021XTab() const { return FindSiblingTab<CPage8021XDlg>(this); }

CShadeButtonST* CPageAuthEncryDlg::Editor8021XButton() const { return TabButtonOf(Editor8021XTab()); }

void CPageAuthEncryDlg::ClickSecurityTab() {
  if (CShadeButtonST* tab = TabButtonOf(this)) tab->SendMessage(BM_CLICK);
}

void CPageAuthEncryDlg::Enable8021XTab(BOOL enable) {
  if (CShadeButtonST* tab = Editor8021XButton()) tab->EnableWindow(enable);
}

BOOL CPageAuthEncryDlg::EditorMethodIs(int method) const {
  const CPage8021XDlg* tab = Editor8021XTab();
  // Without an 802.1X tab beside this one the answer is FALSE for every method.
  return tab != NULL && tab->Method == method;
}

BOOL CPageAuthEncryDlg::IsAdhocNetwork() {
  if (InProfileEditor) {
    // The profile editor's network type is the General Config tab's; without that tab (a
    // profile made without showing the editor) the tab keeps its own.
    if (const CPageSystemConfigDlg* general = FindSiblingTab<CPageSystemConfigDlg>(this)) {
      // Type 1 is an infrastructure network. The other tab is read on each call, so the answer can
      // differ from Infrastructure until a caller updates that member.
      return general->NetworkType != 1;
    }
  }
  return !Infrastructure;
}

void CPageAuthEncryDlg::Show8021XBox(BOOL show) {
  ShowDlgItems(this, {IDC_AE_8021X, IDC_AE_8021X_LABEL}, show);
  // Showing the box also enables it, since OnShowWindow may have left it greyed. A caller that
  // wants it visible but grey must disable it afterwards.
  if (show) EnableDlgItems(this, {IDC_AE_8021X, IDC_AE_8021X_LABEL}, TRUE);
}

void CPageAuthEncryDlg::Hide8021XBox() { Show8021XBox(FALSE); }

void CPageAuthEncryDlg::Uncheck8021X() {
  // Member and control change together; otherwise the next UpdateData(TRUE) would read the old
  // check back into Use8021X.
  Use8021X = 0;
  m_chk8021X.SetCheck(BST_UNCHECKED);
}

int CPageAuthEncryDlg::TransmitKey() const {
  return DefaultKeyIndex >= 0 && DefaultKeyIndex < 4 ? DefaultKeyIndex : 0;
}

// ---- Commands ------------------------------------------------------------------------------

void CPageAuthEncryDlg::SelectAuth(UINT id) {
  for (int index = 0; index < 8; ++index) {
    if (kAuthCommands[index] != id) continue;
    m_btnAuth.SetWindowText(kAuthCaptions[index]);
    AuthIndex = index;
    // On an ad hoc network this may call SelectAuth again and fall back to Open, so AuthIndex can
    // differ from index when it returns.
    OnAuthenticationChanged();
    if (index == 0 || index == 1) {
      UpdateWepKeyEnable();
      ApplyKeyFormats();
    }
    return;
  }
}

void CPageAuthEncryDlg::SelectCipher(UINT id) {
  for (int index = 0; index < 4; ++index) {
    if (kCipherCommands[index] != id) continue;
    m_btnCipher.SetWindowText(kCipherCaptions[index]);
    CipherIndex = index;
    // TKIP and AES need no more than the caption and the index. None and WEP also change the
    // 802.1X box and the key fields.
    if (index <= 1) {
      OnEncryptionChanged();
      UpdateWepKeyEnable();
      if (index == 1) ApplyKeyFormats();
    }
    return;
  }
}

void CPageAuthEncryDlg::OnKeyFormat(UINT id) {
  // The commands come in pairs per key, hexadecimal first. Offset 5 gives key 2, the third one,
  // and format 1, ASCII.
  const int key = static_cast<int>(id - ID_KEY1_HEX) / 2;
  const int format = static_cast<int>(id - ID_KEY1_HEX) % 2;
  if (key < 0 || key > 3) return;
  const FormatRow& row = kFormatRows[format];
  m_btnKeyFormat[key].SetWindowText(row.caption);
  m_editKey[key].SetAcceptMask(row.mask);
  m_editKey[key].SetLimitText(row.limit);
  KeyFormat[key] = format;
}

void CPageAuthEncryDlg::ApplyKeyFormats() {
  // Any stored format other than 1 becomes hexadecimal, and OnKeyFormat writes that value back
  // into KeyFormat.
  for (int key = 0; key < 4; ++key) OnKeyFormat(ID_KEY1_HEX + 2 * key + (KeyFormat[key] == 1 ? 1 : 0));
}

void CPageAuthEncryDlg::OnAuthenticationChanged() {
  // Typed text is read in first; the UpdateData(FALSE) calls reached from here would otherwise
  // replace it with old member values.
  UpdateData(TRUE);
  if (!Infrastructure && AuthIndex != 0 && AuthIndex != 6) {
    // Only Open and WPA2-PSK are offered on an ad hoc network.
    SelectAuth(ID_AUTH_OPEN);
    return;
  }
  if (AuthIndex == 0 || AuthIndex == 1) {
    ShowLeapControls(0);
    // Going from WPA with TKIP to Open ends at None. Going to Shared passes through None to WEP in
    // the next line, since Shared needs a WEP key.
    if (CipherIndex == 2 || CipherIndex == 3) SelectCipher(ID_CIPHER_NONE);
    if (AuthIndex == 1 && CipherIndex == 0) SelectCipher(ID_CIPHER_WEP);
    m_editPsk.EnableWindow(FALSE);
    OnEncryptionChanged();
  } else if (AuthIndex == 2) {
    ShowLeapControls(1);
    // ShowLeapControls has unchecked the box, so this reads Use8021X as 0 and disables the 802.1X
    // tab.
    OnUse8021XClicked();
  } else {
    ShowLeapControls(0);
    // None and WEP do not go with the WPA family. An infrastructure network moves to TKIP, while
    // an ad hoc one moves to AES even from TKIP, which its menu greys.
    if (Infrastructure && (CipherIndex == 0 || CipherIndex == 1)) SelectCipher(ID_CIPHER_TKIP);
    if (!Infrastructure && CipherIndex <= 2) SelectCipher(ID_CIPHER_AES);
    EnableWepKeys(0);
    if (AuthIndex == 4 || AuthIndex == 6 || AuthIndex == 7) {
      m_editPsk.EnableWindow(TRUE);
      // Must follow ShowLeapControls(0), which brings the box back into view.
      Hide8021XBox();
      m_chk8021X.EnableWindow(FALSE);
      GetDlgItem(IDC_AE_8021X_LABEL)->EnableWindow(FALSE);
      // The control is cleared before OnUse8021XClicked, because that method reads Use8021X from
      // it.
      m_chk8021X.SetCheck(BST_UNCHECKED);
      OnUse8021XClicked();
      Enable8021XTab(FALSE);
    } else {
      // WPA and WPA2 always authenticate with 802.1X: the box is checked out of sight.
      m_editPsk.EnableWindow(FALSE);
      Hide8021XBox();
      m_chk8021X.SetCheck(BST_CHECKED);
      OnUse8021XClicked();
      Enable8021XTab(TRUE);
      CPage8021XDlg* tab = Editor8021XTab();
      // MD5-Challenge supplies no session keys, which WPA and WPA2 need, so the tab is moved to
      // method 0, PEAP.
      if (tab != NULL && tab->Method == kMd5Method) {
        tab->Method = 0;
        UpdateData(FALSE);
        tab->ApplyMethodSelection();
      }
    }
  }
  if (!Infrastructure) Hide8021XBox();
  UpdateData(TRUE);
}

// Adjusts the box and the WEP keys to the encryption. None turns both off, Open with encryption
// offers the box, and other authentications use the keys without it. An ad hoc network then drops
// 802.1X in any case.
void CPageAuthEncryDlg::OnEncryptionChanged() {
  if (CipherIndex == 0) {
    EnableWepKeys(0);
    Uncheck8021X();
    OnUse8021XClicked();
    Hide8021XBox();
  } else if (AuthIndex == 0) {
    Show8021XBox(TRUE);
  } else {
    Uncheck8021X();
    EnableWepKeys(1);
    Hide8021XBox();
  }
  BOOL adhoc = FALSE;
  if (InProfileEditor) {
    if (IsAdhocNetwork()) {
      // Takes over the network type from the General Config tab, so that EnableWepKeys and the
      // menus treat the network as ad hoc too.
      Infrastructure = 0;
      adhoc = TRUE;
    }
  } else {
    adhoc = !Infrastructure;
  }
  if (adhoc) {
    Uncheck8021X();
    OnUse8021XClicked();
    Hide8021XBox();
  }
  UpdateData(FALSE);
}

// Carries the state of the check box to the 802.1X tab and the key fields. It reads the control,
// so code that changes the setting must set the check first.
void CPageAuthEncryDlg::OnUse8021XClicked() {
  UpdateData(TRUE);
  Enable8021XTab(Use8021X == 1);
  UpdateWepKeyEnable();
}

void CPageAuthEncryDlg::UpdateWepKeyEnable() {
  // Shared authentication counts as using WEP keys whatever the encryption index says.
  const BOOL wepKeys = AuthIndex == 1 || CipherIndex == 1;
  if (Use8021X == 1) {
    // With 802.1X on, the fields are only turned off here; OnShowWindow and ValidateKeys turn them
    // on again for MD5-Challenge.
    if (wepKeys) EnableWepKeys(0);
  } else {
    EnableWepKeys(wepKeys);
  }
}

void CPageAuthEncryDlg::EnableWepKeys(BOOL enable) {
  for (int i = 0; i < 4; ++i) {
    EnableDlgItems(this, {kKeyRadios[i], kKeyLabels[i], kKeyFormats[i], kKeyEdits[i]}, enable);
  }
  if (!enable) return;
  if (!Infrastructure) {
    // An ad hoc cell uses key 1 only.
    DefaultKeyIndex = 0;
    // The radio buttons must show key 1 before OnDefaultKeyClicked, which reads DefaultKeyIndex
    // back from them.
    UpdateData(FALSE);
    for (int i = 1; i < 4; ++i) m_rbKey[i].EnableWindow(FALSE);
  }
  // Narrows the fields just enabled to the chosen key. With DefaultKeyIndex 2 on an infrastructure
  // network, four radio buttons stay active but only key 3 can be edited.
  OnDefaultKeyClicked();
}

void CPageAuthEncryDlg::OnDefaultKeyRadio(UINT) { OnDefaultKeyClicked(); }

void CPageAuthEncryDlg::OnDefaultKeyClicked() {
  UpdateData(TRUE);
  for (int i = 0; i < 4; ++i) EnableDlgItems(this, {kKeyLabels[i], kKeyFormats[i], kKeyEdits[i]}, FALSE);
  const int key = TransmitKey();
  EnableDlgItems(this, {kKeyLabels[key], kKeyFormats[key], kKeyEdits[key]}, TRUE);
}

void CPageAuthEncryDlg::ShowLeapControls(BOOL leap) {
  // Remembered so that OnShowWindow can repeat the same view.
  LeapView = leap;
  if (leap) m_chk8021X.SetCheck(BST_UNCHECKED);
  // The two groups are not shown together. Leaving the LEAP view also shows the 802.1X box, so
  // callers that do not want it hide it afterwards.
  const BOOL keys = !leap;
  ShowDlgItems(this,
               {IDC_AE_CIPHER_LABEL, IDC_AE_CIPHER, IDC_AE_8021X, IDC_AE_8021X_LABEL, IDC_AE_PSK_LABEL, IDC_AE_PSK,
                IDC_AE_WEP_SEPARATOR},
               keys);
  for (int i = 0; i < 4; ++i) ShowDlgItems(this, {kKeyRadios[i], kKeyLabels[i], kKeyFormats[i], kKeyEdits[i]}, keys);
  ShowDlgItems(this,
               {IDC_AE_LEAP_ID_LABEL, IDC_AE_LEAP_ID, IDC_AE_LEAP_PASSWORD_LABEL, IDC_AE_LEAP_PASSWORD,
                IDC_AE_LEAP_DOMAIN_LABEL, IDC_AE_LEAP_DOMAIN, IDC_AE_LEAP_WEP, IDC_AE_LEAP_TKIP, IDC_AE_LEAP_AES,
                IDC_AE_LEAP_WEP_LABEL, IDC_AE_LEAP_TKIP_LABEL, IDC_AE_LEAP_AES_LABEL},
               leap);
}

void CPageAuthEncryDlg::OnLeapCipherClicked() { UpdateData(TRUE); }

void CPageAuthEncryDlg::OnShowPasswordClicked() {
  UpdateData(TRUE);
  // Covers the four keys, the pre-shared key and the LEAP password. OnShowWindow calls this as
  // well, so the masks match the check box whenever the tab appears.
  MaskDlgEdits(this, {IDC_AE_KEY1, IDC_AE_KEY2, IDC_AE_KEY3, IDC_AE_KEY4, IDC_AE_PSK, IDC_AE_LEAP_PASSWORD},
               ShowPassword == 1);
}

// ---- Menus ------------------------------------------------------------------------------------

LRESULT CPageAuthEncryDlg::OnAuthMenuPopup(WPARAM wParam, LPARAM) {
  auto* menu = reinterpret_cast<OrloMenu*>(wParam);
  if (menu == NULL) return 0;
  const auto set = [menu](UINT id, BOOL on) { menu->EnableMenuItem(id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  // With 802.1X support off, the WPA and WPA2 items are greyed on both network types, and the
  // remaining items keep their state.
  if (!g_b8021xEnabled) {
    for (UINT id : {ID_AUTH_WPA, ID_AUTH_WPA_PSK, ID_AUTH_WPA2, ID_AUTH_WPA2_PSK}) set(id, FALSE);
  } else if (Infrastructure) {
    // InitFromBss uses the same version limit, so a scanned network does not select an item that
    // this menu greys.
    const BOOL wpa2 = g_nOsVersionCode >= 7;
    set(ID_AUTH_SHARED, TRUE);
    set(ID_AUTH_WPA, TRUE);
    set(ID_AUTH_WPA_PSK, TRUE);
    set(ID_AUTH_WPA2, wpa2);
    set(ID_AUTH_WPA2_PSK, wpa2);
  } else {
    for (UINT id : {ID_AUTH_SHARED, ID_AUTH_WPA, ID_AUTH_WPA_PSK, ID_AUTH_WPA2}) set(id, FALSE);
    set(ID_AUTH_WPA2_PSK, IsAdhocWpa2PskSupported());
  }
  return 0;
}

LRESULT CPageAuthEncryDlg::OnCipherMenuPopup(WPARAM wParam, LPARAM) {
  auto* menu = reinterpret_cast<OrloMenu*>(wParam);
  // The range test keeps the table lookup below within its eight rows.
  if (menu == NULL || AuthIndex < 0 || AuthIndex > 7) return 0;
  const CipherMenuRow& row = kCipherMenu[AuthIndex];
  SetItem(menu, ID_CIPHER_NONE, row.none, Infrastructure);
  SetItem(menu, ID_CIPHER_WEP, row.wep, Infrastructure);
  SetItem(menu, ID_CIPHER_TKIP, row.tkip, Infrastructure);
  SetItem(menu, ID_CIPHER_AES, row.aes, Infrastructure);
  return 0;
}

// ---- Showing, filling ----------------------------------------------------------------------

void CPageAuthEncryDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  // Runs first because it can show the 802.1X box again, which the steps below may have to hide.
  ShowLeapControls(LeapView);
  if (InProfileEditor) {
    // The network type may have changed on the General Config tab while this tab was hidden.
    if (!IsAdhocNetwork()) {
      Infrastructure = 1;
    } else {
      Infrastructure = 0;
      Uncheck8021X();
      OnUse8021XClicked();
      Hide8021XBox();
    }
  }
  // With 802.1X on, fixed WEP keys are used only together with MD5-Challenge.
  if (Use8021X == 1) EnableWepKeys(EditorMethodIs(kMd5Method));
  if (!Infrastructure) {
    Hide8021XBox();
    if (AuthIndex != 0 && AuthIndex != 6) SelectAuth(ID_AUTH_OPEN);
  } else if (AuthIndex >= 3 && AuthIndex <= 7) {
    Hide8021XBox();
  } else if (CipherIndex == 0 && AuthIndex != 2) {
    // Open or Shared without encryption: the box is in view but cannot be checked; only Open
    // with WEP offers it.
    Show8021XBox(TRUE);
    EnableDlgItems(this, {IDC_AE_8021X, IDC_AE_8021X_LABEL}, FALSE);
  }
  OnShowPasswordClicked();
}

void CPageAuthEncryDlg::ResetToDefaults() {
  ResetMembers();
  for (int key = 0; key < 4; ++key) OnKeyFormat(ID_KEY1_HEX + 2 * key);
  // The cleared members must reach the controls before SelectAuth, which begins by reading the
  // controls and would bring the old texts back.
  UpdateData(FALSE);
  SelectAuth(ID_AUTH_OPEN);
  SelectCipher(ID_CIPHER_NONE);
  OnUse8021XClicked();
  UpdateData(FALSE);
}

void CPageAuthEncryDlg::LoadFromProfile() {
  // Kept aside because SelectAuth and SelectCipher can uncheck the box on the way. The profile's
  // texts must already be in the controls when this method is called, since SelectAuth reads them
  // from there.
  const BOOL use8021X = Use8021X;
  if (AuthIndex >= 0 && AuthIndex <= 7) SelectAuth(kAuthCommands[AuthIndex]);
  // CipherIndex is read after SelectAuth, which may have changed it: WPA stored with WEP arrives
  // here as TKIP on an infrastructure network.
  if (CipherIndex >= 0 && CipherIndex <= 3) SelectCipher(kCipherCommands[CipherIndex]);
  ApplyKeyFormats();
  Use8021X = use8021X;
  // Set before OnUse8021XClicked, which reads the check back from the control.
  m_chk8021X.SetCheck(Use8021X ? BST_CHECKED : BST_UNCHECKED);
  OnUse8021XClicked();
  ShowPassword = 0;
  UpdateData(FALSE);
}

void CPageAuthEncryDlg::InitFromBssEntryForProfile(CPageSiteSurveyDlg* survey) { InitFromBss(survey, TRUE); }

void CPageAuthEncryDlg::InitFromBssEntry(CPageSiteSurveyDlg* survey) { InitFromBss(survey, FALSE); }

void CPageAuthEncryDlg::InitFromBss(CPageSiteSurveyDlg* survey, BOOL forProfile) {
  if (survey == NULL && g_pHideDlg != NULL && g_pHideDlg->m_pMainDlg != NULL) {
    survey = g_pHideDlg->m_pMainDlg->m_pNetworkPage;
  }
  ResetMembers();
  for (int key = 0; key < 4; ++key) OnKeyFormat(ID_KEY1_HEX + 2 * key);
  UpdateData(FALSE);
  // Without a network page the defaults set above remain.
  if (survey == NULL) return;
  if (survey->m_pSelectedBss != NULL) {
    // Scan records are packed: the field is copied out, never read in place.
    NDIS_802_11_NETWORK_INFRASTRUCTURE mode{};
    std::memcpy(&mode, reinterpret_cast<const BYTE*>(survey->m_pSelectedBss) + offsetof(NDIS_WLAN_BSSID_EX, InfrastructureMode),
                sizeof mode);
    // Without a selected network, Infrastructure keeps the 1 set by ResetMembers. It must be known
    // before SelectAuth, which limits the choices on an ad hoc network.
    Infrastructure = mode == Ndis802_11Infrastructure;
  }
  const int kind = survey->m_nSecurityKind;
  if (forProfile && survey->m_bSecured != 1) {
    SelectAuth(ID_AUTH_OPEN);
    SelectCipher(ID_CIPHER_NONE);
  } else if (kind >= 1 && kind <= 5) {
    // The starting choice, which kind 3 keeps because the switch has no case for it.
    SelectAuth(ID_AUTH_WPA_NONE);
    const BOOL wpa2 = g_nOsVersionCode >= 7;
    switch (kind) {
      case 1: SelectAuth(ID_AUTH_WPA); break;
      case 2: SelectAuth(ID_AUTH_WPA_PSK); break;
      // Kinds 4 and 5 fall back to WPA and WPA-PSK when the system version code is below 7.
      case 4: SelectAuth(wpa2 ? ID_AUTH_WPA2 : ID_AUTH_WPA); break;
      case 5: SelectAuth(wpa2 ? ID_AUTH_WPA2_PSK : ID_AUTH_WPA_PSK); break;
      default: break;
    }
    // Only the exact text "TKIP" selects TKIP; any other cipher text gives AES.
    SelectCipher(survey->m_strCipherText == "TKIP" ? ID_CIPHER_TKIP : ID_CIPHER_AES);
  } else {
    SelectAuth(ID_AUTH_OPEN);
    SelectCipher(ID_CIPHER_WEP);
  }
  OnUse8021XClicked();
  UpdateData(FALSE);
}

// ---- Key checks --------------------------------------------------------------------------

BOOL CPageAuthEncryDlg::FailKey(CSmartEdit& edit, const CString& hint, int limit) {
  edit.SetFocus();
  // A limit of 0 leaves the edit's own limit unchanged.
  if (limit > 0) edit.SetLimitText(limit);
  if (CInfoWnd* info = edit.GetInfoWnd()) info->ShowInfo(&edit, hint);
  return FALSE;
}

BOOL CPageAuthEncryDlg::ValidateKeys() {
  UpdateData(TRUE);
  // Enables the key fields that the settings use and brings the Security tab to the front, so that
  // FailKey can put the focus on a field in view.
  if (Use8021X == 1) {
    if (EditorMethodIs(kMd5Method)) {
      EnableWepKeys(1);
      ClickSecurityTab();
    } else {
      EnableWepKeys(0);
    }
  } else if (AuthIndex == 4 || AuthIndex == 6) {
    EnableWepKeys(0);
    ClickSecurityTab();
  } else if (CipherIndex == 1) {
    EnableWepKeys(1);
    ClickSecurityTab();
  } else {
    EnableWepKeys(0);
  }

  if (AuthIndex == 4 || AuthIndex == 6 || AuthIndex == 7) {
    const int length = Psk.GetLength();
    // 7 characters fail here, 8 to 63 pass as a passphrase, 64 must all be hex digits and 65 fail.
    if (length < 8) return FailKey(m_editPsk, kHintPskShort, 0);
    // 64 characters are the key itself in hex; anything longer is no pre-shared key at all.
    if (length > 64 || (length == 64 && !IsAllHex(Psk))) return FailKey(m_editPsk, kHintPskHex, 0);
    return TRUE;
  }
  // Shared always needs a WEP key. Open with WEP needs one unless 802.1X is on with a method other
  // than MD5-Challenge.
  const BOOL wepKey = AuthIndex == 1 ||
                      (AuthIndex == 0 && CipherIndex == 1 && (Use8021X == 0 || EditorMethodIs(kMd5Method)));
  if (!wepKey) return TRUE;
  // Only the chosen transmit key is checked; the other three may be empty or incomplete.
  const int key = TransmitKey();
  const CString& text = KeyText[key];
  const int length = text.GetLength();
  CString hint;
  if (KeyFormat[key] == 1) {
    // WEP keys have 5 or 13 bytes, one character each here and two hex digits each in the other
    // format, hence 10 or 26 below.
    if (length == 5 || length == 13) return TRUE;
    // Keys count from 0 in the code and from 1 in the message.
    hint.Format(kHintAsciiKey, key + 1);
    return FailKey(m_editKey[key], hint, 13);
  }
  // Pasted text passes the edit's filter: a hex key must be hex digits through and through.
  if ((length == 10 || length == 26) && IsAllHex(text)) return TRUE;
  hint.Format(kHintHexKey, key + 1);
  return FailKey(m_editKey[key], hint, 26);
}

#include "profiles/CPageAuthEncryDlg.h"

#include <array>
#include <cctype>

#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controls/CShadeButtonST.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"
#include "controller/CHideDlg.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/CSecurityEditorDlg.h"

namespace {

constexpr std::array<const char*, 8> kAuthCaptions = {"Open", "Shared", "LEAP", "WPA",
                                                      "WPA-PSK", "WPA2", "WPA2-PSK", "WPA-None"};
constexpr std::array<UINT, 8> kAuthCommands = {IDM_AUTH_OPEN, IDM_AUTH_SHARED, IDM_AUTH_LEAP,
                                               IDM_AUTH_WPA, IDM_AUTH_WPA_PSK, IDM_AUTH_WPA2,
                                               IDM_AUTH_WPA2_PSK, IDM_AUTH_WPA_NONE};
constexpr std::array<const char*, 4> kCipherCaptions = {"None", "WEP", "TKIP", "AES"};
constexpr std::array<UINT, 4> kCipherCommands = {IDM_CIPHER_NONE, IDM_CIPHER_WEP, IDM_CIPHER_TKIP,
                                                 IDM_CIPHER_AES};
constexpr int kAuthOpen = 0, kAuthShared = 1, kAuthLeap = 2, kAuthWpa = 3, kAuthWpaPsk = 4,
              kAuthWpa2 = 5, kAuthWpa2Psk = 6, kAuthWpaNone = 7;
constexpr int kCipherNone = 0, kCipherWep = 1, kCipherTkip = 2, kCipherAes = 3;
constexpr int kMethodMd5 = 4;
constexpr int kKeyIds[4] = {IDC_SEC_KEY1, IDC_SEC_KEY1 + 1, IDC_SEC_KEY1 + 2, IDC_SEC_KEY1 + 3};
constexpr int kKeyLabelIds[4] = {IDC_SEC_KEY1_LABEL, IDC_SEC_KEY1_LABEL + 1, IDC_SEC_KEY1_LABEL + 2,
                                 IDC_SEC_KEY1_LABEL + 3};
constexpr int kKeyFormatIds[4] = {IDC_SEC_KEY1_FORMAT, IDC_SEC_KEY2_FORMAT, IDC_SEC_KEY3_FORMAT,
                                  IDC_SEC_KEY4_FORMAT};
constexpr int kKeyUseIds[4] = {IDC_SEC_KEY1_USE, IDC_SEC_KEY2_USE, IDC_SEC_KEY3_USE, IDC_SEC_KEY4_USE};
// Hexadecimal then ASCII for each key.
constexpr UINT kKeyFormatCommand0 = IDM_KEY1_HEX;
constexpr int kHexKeyLimit = 26, kAsciiKeyLimit = 13;
constexpr int kPskMaxCharacters = 64, kPskMinCharacters = 8;

// The key block and the pre-shared key give way to the LEAP block, and back.
constexpr int kKeyBlockIds[] = {IDC_SEC_CIPHER_LABEL, IDC_SEC_CIPHER, IDC_SEC_PSK_LABEL, IDC_SEC_PSK,
                                IDC_SEC_WEP_SEPARATOR, IDC_SEC_KEY1_USE, IDC_SEC_KEY2_USE,
                                IDC_SEC_KEY3_USE, IDC_SEC_KEY4_USE, IDC_SEC_KEY1_LABEL,
                                IDC_SEC_KEY1_LABEL + 1, IDC_SEC_KEY1_LABEL + 2, IDC_SEC_KEY1_LABEL + 3,
                                IDC_SEC_KEY1_FORMAT, IDC_SEC_KEY2_FORMAT, IDC_SEC_KEY3_FORMAT,
                                IDC_SEC_KEY4_FORMAT, IDC_SEC_KEY1, IDC_SEC_KEY1 + 1, IDC_SEC_KEY1 + 2,
                                IDC_SEC_KEY1 + 3};
constexpr int kLeapBlockIds[] = {IDC_SEC_LEAP_ID_LABEL, IDC_SEC_LEAP_ID, IDC_SEC_LEAP_PASSWORD_LABEL,
                                 IDC_SEC_LEAP_PASSWORD, IDC_SEC_LEAP_DOMAIN_LABEL, IDC_SEC_LEAP_DOMAIN,
                                 IDC_SEC_LEAP_WEP, IDC_SEC_LEAP_TKIP, IDC_SEC_LEAP_AES,
                                 IDC_SEC_LEAP_WEP_LABEL, IDC_SEC_LEAP_TKIP_LABEL, IDC_SEC_LEAP_AES_LABEL};

bool IsPskKind(int auth) { return auth == kAuthWpaPsk || auth == kAuthWpa2Psk || auth == kAuthWpaNone; }

bool AllHex(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageAuthEncryDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CPageAuthEncryDlg::CPageAuthEncryDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageAuthEncryDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SEC_PSK, m_editPsk);
  for (int key = 0; key < 4; ++key) DDX_Control(pDX, kKeyIds[key], m_editKey[key]);
  DDX_Check(pDX, IDC_SEC_8021X, Use8021X);
  DDX_Radio(pDX, IDC_SEC_KEY1_USE, DefaultKeyIndex);
  DDX_Text(pDX, IDC_SEC_PSK, Psk);
  DDV_MaxChars(pDX, Psk, kPskMaxCharacters);
  for (int key = 0; key < 4; ++key) DDX_Text(pDX, kKeyIds[key], KeyText[key]);
  DDX_Check(pDX, IDC_SEC_SHOW_PASSWORD, ShowPassword);
  DDX_Text(pDX, IDC_SEC_LEAP_ID, LeapIdentity);
  DDX_Text(pDX, IDC_SEC_LEAP_PASSWORD, LeapPassword);
  DDX_Text(pDX, IDC_SEC_LEAP_DOMAIN, LeapDomain);
  DDX_Radio(pDX, IDC_SEC_LEAP_WEP, LeapCipher);
}

LRESULT CPageAuthEncryDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPageAuthEncryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (CSmartEdit& edit : m_editKey) edit.SetAcceptMask(CSmartEdit::SES_HEXADECIMAL);
  m_editPsk.LimitText(kPskMaxCharacters);
  ShowLeapControls(FALSE);
  return TRUE;
}

void CPageAuthEncryDlg::OnPaint() { PaintPageWithRule(this); }

// The drop-down menus' choices and the tab's own buttons arrive as commands.
BOOL CPageAuthEncryDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  for (std::size_t i = 0; i < kAuthCommands.size(); ++i) {
    if (id == kAuthCommands[i]) return SelectAuth(static_cast<int>(i)), TRUE;
  }
  for (std::size_t i = 0; i < kCipherCommands.size(); ++i) {
    if (id == kCipherCommands[i]) return SelectCipher(static_cast<int>(i)), TRUE;
  }
  if (id >= kKeyFormatCommand0 && id < kKeyFormatCommand0 + 8) {
    SetKeyFormat(static_cast<int>(id - kKeyFormatCommand0) / 2, static_cast<int>(id - kKeyFormatCommand0) % 2);
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case IDC_SEC_8021X: OnUse8021XClicked(); return TRUE;
      case IDC_SEC_KEY1_USE: case IDC_SEC_KEY2_USE: case IDC_SEC_KEY3_USE: case IDC_SEC_KEY4_USE:
        OnDefaultKeyClicked();
        return TRUE;
      case IDC_SEC_LEAP_WEP: case IDC_SEC_LEAP_TKIP: case IDC_SEC_LEAP_AES: OnLeapCipherClicked(); return TRUE;
      case IDC_SEC_SHOW_PASSWORD: OnShowPasswordClicked(); return TRUE;
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- The editor around the tab --------------------------------------------------------------

CPage8021XDlg* CPageAuthEncryDlg::EditorEapTab() const {
  CWnd* host = GetParent();
  CWnd* editor = host != NULL ? host->GetParent() : NULL;
  if (auto* profile = dynamic_cast<CProfileEditorDlg*>(editor)) return profile->m_p8021XTab;
  if (auto* security = dynamic_cast<CSecurityEditorDlg*>(editor)) return security->m_p8021XTab;
  return NULL;
}

CPageSystemConfigDlg* CPageAuthEncryDlg::EditorGeneralTab() const {
  CWnd* host = GetParent();
  auto* profile = dynamic_cast<CProfileEditorDlg*>(host != NULL ? host->GetParent() : NULL);
  return profile != NULL ? profile->m_pSystemConfigTab : NULL;
}

CShadeButtonST* CPageAuthEncryDlg::EditorTabButton(int id) const {
  CWnd* host = GetParent();
  CWnd* editor = host != NULL ? host->GetParent() : NULL;
  if (auto* profile = dynamic_cast<CProfileEditorDlg*>(editor)) {
    return id == IDC_EDITOR_TAB_SECURITY ? profile->m_pBtnSecurity : profile->m_pBtn8021X;
  }
  if (auto* security = dynamic_cast<CSecurityEditorDlg*>(editor)) {
    return id == IDC_EDITOR_TAB_SECURITY ? security->m_pBtnSecurity : security->m_pBtn8021X;
  }
  return NULL;
}

void CPageAuthEncryDlg::EnableEapTabButton(BOOL enable) {
  if (CShadeButtonST* button = EditorTabButton(IDC_EDITOR_TAB_8021X)) button->EnableWindow(enable);
}

int CPageAuthEncryDlg::EapMethod() const {
  const CPage8021XDlg* eap = EditorEapTab();
  return eap != NULL ? eap->m_nMethod : 0;
}

// ---- Choices --------------------------------------------------------------------------------

void CPageAuthEncryDlg::ResetMembers() {
  AuthIndex = 0;
  CipherIndex = 0;
  Use8021X = 0;
  DefaultKeyIndex = 0;
  for (int& format : KeyFormat) format = 0;
  Psk.Empty();
  for (CString& text : KeyText) text.Empty();
  LeapIdentity.Empty();
  LeapPassword.Empty();
  LeapDomain.Empty();
  LeapCipher = 0;
  LeapView = 0;
  Infrastructure = 1;
  ShowPassword = 0;
}

void CPageAuthEncryDlg::ResetToDefaults() {
  ResetMembers();
  for (int key = 0; key < 4; ++key) KeyFormat[key] = 0;
  UpdateData(FALSE);
  SelectAuth(kAuthOpen);
  SelectCipher(kCipherNone);
  OnUse8021XClicked();
  UpdateData(FALSE);
}

void CPageAuthEncryDlg::SelectAuth(int index) {
  if (index < 0 || index >= static_cast<int>(kAuthCaptions.size())) return;
  SetDlgItemText(IDC_SEC_AUTH, kAuthCaptions[static_cast<std::size_t>(index)]);
  AuthIndex = index;
  OnAuthenticationChanged();
  if (index == kAuthOpen || index == kAuthShared) {
    UpdateWepKeyEnable();
    ApplyKeyFormats();
  }
}

void CPageAuthEncryDlg::SelectCipher(int index) {
  if (index < 0 || index >= static_cast<int>(kCipherCaptions.size())) return;
  SetDlgItemText(IDC_SEC_CIPHER, kCipherCaptions[static_cast<std::size_t>(index)]);
  CipherIndex = index;
  if (index > kCipherWep) return;
  OnEncryptionChanged();
  UpdateWepKeyEnable();
  if (index == kCipherWep) ApplyKeyFormats();
}

void CPageAuthEncryDlg::Show8021XBox(BOOL show) {
  for (int id : {IDC_SEC_8021X, IDC_SEC_8021X_LABEL}) {
    if (CWnd* control = GetDlgItem(id)) {
      control->ShowWindow(show ? SW_SHOW : SW_HIDE);
      control->EnableWindow(show);
    }
  }
}

void CPageAuthEncryDlg::Uncheck8021X() {
  Use8021X = 0;
  CheckDlgButton(IDC_SEC_8021X, BST_UNCHECKED);
}

void CPageAuthEncryDlg::OnAuthenticationChanged() {
  UpdateData(TRUE);
  if (!Infrastructure && AuthIndex != kAuthOpen && AuthIndex != kAuthWpa2Psk) {
    SelectAuth(kAuthOpen);
    return;
  }
  if (AuthIndex == kAuthOpen || AuthIndex == kAuthShared) {
    ShowLeapControls(FALSE);
    if (CipherIndex == kCipherTkip || CipherIndex == kCipherAes) SelectCipher(kCipherNone);
    if (AuthIndex == kAuthShared && CipherIndex == kCipherNone) SelectCipher(kCipherWep);
    m_editPsk.EnableWindow(FALSE);
    OnEncryptionChanged();
  } else if (AuthIndex == kAuthLeap) {
    ShowLeapControls(TRUE);
    OnUse8021XClicked();
  } else {
    ShowLeapControls(FALSE);
    if (Infrastructure && (CipherIndex == kCipherNone || CipherIndex == kCipherWep)) SelectCipher(kCipherTkip);
    if (!Infrastructure && CipherIndex != kCipherAes) SelectCipher(kCipherAes);
    EnableWepKeys(FALSE);
    if (IsPskKind(AuthIndex)) {
      m_editPsk.EnableWindow(TRUE);
      Show8021XBox(FALSE);
      Uncheck8021X();
      OnUse8021XClicked();
      EnableEapTabButton(FALSE);
    } else {
      m_editPsk.EnableWindow(FALSE);
      Show8021XBox(FALSE);
      Use8021X = 1;
      CheckDlgButton(IDC_SEC_8021X, BST_CHECKED);
      OnUse8021XClicked();
      EnableEapTabButton(TRUE);
      if (CPage8021XDlg* eap = EditorEapTab(); eap != NULL && eap->m_nMethod == kMethodMd5) {
        eap->m_nMethod = 0;
        UpdateData(FALSE);
        eap->ApplyMethodSelection();
      }
    }
  }
  if (!Infrastructure) Show8021XBox(FALSE);
  UpdateData(TRUE);
}

void CPageAuthEncryDlg::OnEncryptionChanged() {
  if (CipherIndex == kCipherNone) {
    EnableWepKeys(FALSE);
    Uncheck8021X();
    OnUse8021XClicked();
    Show8021XBox(FALSE);
  } else if (AuthIndex == kAuthOpen) {
    Show8021XBox(TRUE);
  } else {
    Uncheck8021X();
    EnableWepKeys(TRUE);
    Show8021XBox(FALSE);
  }
  BOOL adhoc = FALSE;
  if (InProfileEditor) {
    const CPageSystemConfigDlg* general = EditorGeneralTab();
    if (general != NULL && general->NetworkType == 0) {
      Infrastructure = 0;
      adhoc = TRUE;
    }
  } else {
    adhoc = !Infrastructure;
  }
  if (adhoc) {
    Uncheck8021X();
    OnUse8021XClicked();
    Show8021XBox(FALSE);
  }
  UpdateData(FALSE);
}

void CPageAuthEncryDlg::OnUse8021XClicked() {
  UpdateData(TRUE);
  EnableEapTabButton(Use8021X == 1);
  UpdateWepKeyEnable();
}

void CPageAuthEncryDlg::UpdateWepKeyEnable() {
  const bool wep = AuthIndex == kAuthShared || CipherIndex == kCipherWep;
  if (Use8021X == 1) {
    if (wep) EnableWepKeys(FALSE);
    return;
  }
  EnableWepKeys(wep);
}

void CPageAuthEncryDlg::EnableWepKeys(BOOL enable) {
  for (int key = 0; key < 4; ++key) {
    for (int id : {kKeyUseIds[key], kKeyLabelIds[key], kKeyFormatIds[key], kKeyIds[key]}) {
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
    }
  }
  if (!enable) return;
  if (!Infrastructure) {
    // Only key 1 is used on an ad hoc network.
    DefaultKeyIndex = 0;
    UpdateData(FALSE);
    for (int key = 1; key < 4; ++key) {
      if (CWnd* radio = GetDlgItem(kKeyUseIds[key])) radio->EnableWindow(FALSE);
    }
  }
  OnDefaultKeyClicked();
}

void CPageAuthEncryDlg::OnDefaultKeyClicked() {
  UpdateData(TRUE);
  for (int key = 0; key < 4; ++key) {
    const BOOL editable = key == DefaultKeyIndex;
    for (int id : {kKeyLabelIds[key], kKeyFormatIds[key], kKeyIds[key]}) {
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(editable);
    }
  }
}

void CPageAuthEncryDlg::ShowLeapControls(BOOL leap) {
  LeapView = leap;
  if (leap) Uncheck8021X();
  for (int id : kKeyBlockIds) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(leap ? SW_HIDE : SW_SHOW);
  }
  if (leap) Show8021XBox(FALSE);
  for (int id : kLeapBlockIds) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(leap ? SW_SHOW : SW_HIDE);
  }
}

void CPageAuthEncryDlg::SetKeyFormat(int key, int format) {
  if (key < 0 || key >= 4) return;
  const bool hex = format == 0;
  SetDlgItemText(kKeyFormatIds[key], hex ? "Hexadecimal" : "ASCII");
  if (m_editKey[key].GetSafeHwnd() != NULL) {
    m_editKey[key].SetAcceptMask(hex ? CSmartEdit::SES_HEXADECIMAL : CSmartEdit::SES_ALL);
    m_editKey[key].LimitText(hex ? kHexKeyLimit : kAsciiKeyLimit);
  }
  KeyFormat[key] = hex ? 0 : 1;
}

void CPageAuthEncryDlg::ApplyKeyFormats() {
  for (int key = 0; key < 4; ++key) SetKeyFormat(key, KeyFormat[key]);
}

void CPageAuthEncryDlg::OnShowPasswordClicked() {
  UpdateData(TRUE);
  const char mask = ShowPassword == 1 ? '\0' : '*';
  for (CSmartEdit& edit : m_editKey) edit.SetPasswordChar(mask);
  m_editPsk.SetPasswordChar(mask);
  SendDlgItemMessage(IDC_SEC_LEAP_PASSWORD, EM_SETPASSWORDCHAR, static_cast<WPARAM>(static_cast<unsigned char>(mask)), 0);
  RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CPageAuthEncryDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  ShowLeapControls(LeapView);
  if (InProfileEditor) {
    const CPageSystemConfigDlg* general = EditorGeneralTab();
    if (general == NULL || general->NetworkType == 1) {
      Infrastructure = 1;
    } else {
      Infrastructure = 0;
      Uncheck8021X();
      OnUse8021XClicked();
      Show8021XBox(FALSE);
    }
  }
  if (Use8021X == 1) EnableWepKeys(EapMethod() == kMethodMd5);
  if (!Infrastructure) {
    Show8021XBox(FALSE);
    if (AuthIndex != kAuthOpen && AuthIndex != kAuthWpa2Psk) SelectAuth(kAuthOpen);
  } else if (AuthIndex >= kAuthWpa) {
    Show8021XBox(FALSE);
  } else if (CipherIndex == kCipherNone && AuthIndex != kAuthLeap) {
    Show8021XBox(TRUE);
  }
  OnShowPasswordClicked();
}

// ---- Checks and fills -------------------------------------------------------------------------

void CPageAuthEncryDlg::FailOn(CSmartEdit& edit, const CString& hint) {
  edit.SetFocus();
  if (CInfoWnd* info = edit.GetInfoWnd()) info->ShowInfo(&edit, hint);
}

BOOL CPageAuthEncryDlg::ValidateKeys() {
  UpdateData(TRUE);
  CShadeButtonST* securityTab = EditorTabButton(IDC_EDITOR_TAB_SECURITY);
  auto showTab = [securityTab] {
    if (securityTab != NULL) securityTab->SendMessage(BM_CLICK);
  };
  const bool md5 = EapMethod() == kMethodMd5;
  if (Use8021X == 1) {
    EnableWepKeys(md5);
    if (md5) showTab();
  } else if (AuthIndex == kAuthWpaPsk || AuthIndex == kAuthWpa2Psk) {
    EnableWepKeys(FALSE);
    showTab();
  } else if (CipherIndex == kCipherWep) {
    EnableWepKeys(TRUE);
    showTab();
  } else {
    EnableWepKeys(FALSE);
  }
  if (IsPskKind(AuthIndex)) {
    if (Psk.GetLength() < kPskMinCharacters) {
      FailOn(m_editPsk, "Invalid WPA Pre-Shared key. WPA-PSK used field should use more than 8 characters.");
      return FALSE;
    }
    if (Psk.GetLength() == kPskMaxCharacters && !AllHex(Psk)) {
      FailOn(m_editPsk, "Invalid WPA Pre-Shared key. WPA-PSK use field should be 64 hex digits.");
      return FALSE;
    }
    return TRUE;
  }
  const bool wepKeys = AuthIndex == kAuthShared ||
                       (AuthIndex == kAuthOpen && CipherIndex == kCipherWep && (Use8021X == 0 || md5));
  if (!wepKeys) return TRUE;
  const int key = DefaultKeyIndex >= 0 && DefaultKeyIndex < 4 ? DefaultKeyIndex : 0;
  const int length = KeyText[key].GetLength();
  const bool hex = KeyFormat[key] == 0;
  if (hex ? (length == 10 || length == 26) : (length == 5 || length == 13)) return TRUE;
  CString hint;
  hint.Format(hex ? "Invalid WEP Key %d length. WEP Key should be 10 or 26 hex digits"
                  : "Invalid WEP Key %d length. WEP Key should be 5 or 13 ascii characters",
              key + 1);
  m_editKey[key].LimitText(hex ? kHexKeyLimit : kAsciiKeyLimit);
  FailOn(m_editKey[key], hint);
  return FALSE;
}

void CPageAuthEncryDlg::LoadFromProfile() {
  const BOOL use8021x = Use8021X;
  if (AuthIndex >= 0 && AuthIndex < static_cast<int>(kAuthCaptions.size())) SelectAuth(AuthIndex);
  if (CipherIndex >= 0 && CipherIndex < static_cast<int>(kCipherCaptions.size())) SelectCipher(CipherIndex);
  ApplyKeyFormats();
  Use8021X = use8021x;
  CheckDlgButton(IDC_SEC_8021X, Use8021X ? BST_CHECKED : BST_UNCHECKED);
  OnUse8021XClicked();
  ShowPassword = 0;
  UpdateData(FALSE);
}

void CPageAuthEncryDlg::InitFromBss(BOOL honourSecuredFlag) {
  CPageSiteSurveyDlg* survey = g_pHideDlg != NULL && g_pHideDlg->m_pMainDlg != NULL
                                   ? g_pHideDlg->m_pMainDlg->GetSiteSurveyPage()
                                   : NULL;
  ResetMembers();
  for (int key = 0; key < 4; ++key) SetKeyFormat(key, 0);
  UpdateData(FALSE);
  if (survey == NULL) return;
  // The entry sits unaligned in the survey's copy of the list: its fields come copied out.
  if (survey->m_pSelectedBss != NULL) Infrastructure = survey->SelectedEntry().InfrastructureMode == 1;
  const int kind = survey->m_nSecurityKind;
  if (honourSecuredFlag && survey->m_bSecured != 1) {
    SelectAuth(kAuthOpen);
    SelectCipher(kCipherNone);
  } else if (kind >= 1 && kind <= 5) {
    SelectAuth(kAuthWpaNone);
    const bool old = g_nOsVersionCode < 7;
    if (kind == 1) SelectAuth(kAuthWpa);
    if (kind == 2) SelectAuth(kAuthWpaPsk);
    if (kind == 4) SelectAuth(old ? kAuthWpa : kAuthWpa2);
    if (kind == 5) SelectAuth(old ? kAuthWpaPsk : kAuthWpa2Psk);
    SelectCipher(survey->m_strCipherText == "TKIP" ? kCipherTkip : kCipherAes);
  } else {
    SelectAuth(kAuthOpen);
    SelectCipher(kCipherWep);
  }
  OnUse8021XClicked();
  UpdateData(FALSE);
}

void CPageAuthEncryDlg::InitFromBssEntryForProfile() { InitFromBss(TRUE); }

void CPageAuthEncryDlg::InitFromBssEntry() { InitFromBss(FALSE); }

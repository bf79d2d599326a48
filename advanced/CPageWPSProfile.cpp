/*
 * Shows one WPS credential in the drawer and, for a registrar, lets the user edit it.
 * ShowCredential fills the text members and OnShowWindow moves them to the controls when the pane
 * appears. In registrar mode the fields are then loaded again from the first stored credential,
 * and the combo handlers keep authentication, encryption, key length and key text consistent with
 * each other. OnApply checks the key, writes the fields into the shared g_WpsCredentials and has
 * the WPS page save and relist them. An enrollee can only look, and OK just closes the drawer.
 */
#include "advanced/CPageWPSProfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "advanced/CPageWPSDlg.h"
#include "controller/CHideDlg.h"
#include "controller/DialogHelpers.h"
#include "controller/WpsCredential.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"

namespace {

struct TypeText {
  ULONG type;
  LPCSTR text;
};
// The types are bit values, and TextOf compares them whole. A mix therefore needs its own row: 34
// is 2 + 32, WPA-PSK with WPA2-PSK. A type without a row gives an empty text.
const TypeText kAuthTexts[] = {{1, "OPEN"}, {2, "WPA-PSK"}, {4, "SHARED"}, {8, "WPA"},
                               {16, "WPA2"}, {32, "WPA2-PSK"}, {34, "WPA-PSK;WPA2-PSK"}};
const TypeText kEncrTexts[] = {{1, "NONE"}, {2, "WEP"}, {4, "TKIP"}, {8, "AES"}, {12, "TKIP;AES"}};

CString TextOf(const TypeText* table, std::size_t n, ULONG type) {
  for (std::size_t i = 0; i < n; ++i) {
    if (table[i].type == type) return table[i].text;
  }
  return CString();
}

// The key-length choices: the limit of the key edit and whether it takes hex digits only.
struct KeyLengthItem {
  int limit;
  BOOL hexOnly;
};
// The order matches the items OnInitDialog adds to the key-length combo, because the combo's
// selection is used directly as the index here. An entry added to one must be added to the other.
const KeyLengthItem kKeyLengths[] = {{5, FALSE}, {10, TRUE}, {13, FALSE}, {26, TRUE}};
constexpr int kPassphraseLimit = 64;

struct LimitHint {
  int limit;
  int minimum;  // the length the key must have at least
  int exact;    // 0: any length from the minimum up
  LPCSTR hint;
};
// CheckKeyLength finds its rule by the key edit's current limit, so a limit without a row would go
// unchecked. The last row accepts 8 to 64 characters, the upper end being kept by the edit itself.
const LimitHint kLimitHints[] = {
    {5, 5, 5, "Invalid WEP Key length. WEP Key should be 5 ascii characters"},
    {10, 10, 10, "Invalid WEP Key length. WEP Key should be 10 hex digits"},
    {13, 13, 13, "Invalid WEP Key length. WEP Key should be 13 ascii characters"},
    {26, 26, 26, "Invalid WEP Key length. WEP Key should be 26 hex digits"},
    {64, 8, 0, "Invalid WPA Pre-Shared key. WPA-PSK use field should be 64 hex digits."},
};

struct Caption {
  int id;
  UINT stringId;
};
const Caption kCaptions[] = {
    {IDC_WPSPROF_SSID_LABEL, 16},          {IDC_WPSPROF_BSSID_LABEL, 17},
    {IDC_WPSPROF_AUTH_LABEL, 21},          {IDC_WPSPROF_ENCRYPTION_LABEL, 20},
    {IDC_WPSPROF_KEY_LENGTH_LABEL, 6265},  {IDC_WPSPROF_KEY_INDEX_LABEL, 6266},
    {IDC_WPSPROF_KEY_LABEL, 6267},         {IDC_WPSPROF_SHOW_PASSWORD_LABEL, 1243},
    {IDC_WPSPROF_ASCII_LABEL, 6268},       {IDC_PANE_OK, 2132},
    {IDC_PANE_CANCEL, 2133},
};
// These texts and the combos below show the same four values. UpdateEditability shows one group
// and hides the other, so the arrays must cover the same fields.
constexpr int kValueStatics[] = {IDC_WPSPROF_AUTH_TEXT, IDC_WPSPROF_ENCRYPTION_TEXT, IDC_WPSPROF_KEY_LENGTH_TEXT,
                                 IDC_WPSPROF_KEY_INDEX_TEXT};
constexpr int kValueCombos[] = {IDC_WPSPROF_AUTH, IDC_WPSPROF_ENCRYPTION, IDC_WPSPROF_KEY_LENGTH,
                                IDC_WPSPROF_KEY_INDEX};

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

BOOL RegistrarWithCredential() { return g_nWpsConfigMode == 1 && WpsCredentialCount(g_WpsCredentials) > 0; }

}  // namespace

CString WpsAuthTypeText(ULONG authType) { return TextOf(kAuthTexts, std::size(kAuthTexts), authType); }
CString WpsEncrTypeText(ULONG encrType) { return TextOf(kEncrTexts, std::size(kEncrTexts), encrType); }

BEGIN_MESSAGE_MAP(CPageWPSProfile, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_PANE_OK, &CPageWPSProfile::OnApply)
  ON_BN_CLICKED(IDC_PANE_CANCEL, &CPageWPSProfile::OnCancelClicked)
  ON_BN_CLICKED(IDC_WPSPROF_SHOW_PASSWORD, &CPageWPSProfile::OnShowPasswordClicked)
  ON_BN_CLICKED(IDC_WPSPROF_ASCII, &CPageWPSProfile::OnAsciiFormatClicked)
  ON_CBN_SELCHANGE(IDC_WPSPROF_AUTH, &CPageWPSProfile::OnAuthTypeChanged)
  ON_CBN_SELCHANGE(IDC_WPSPROF_ENCRYPTION, &CPageWPSProfile::OnEncryptionChanged)
  ON_CBN_SELCHANGE(IDC_WPSPROF_KEY_LENGTH, &CPageWPSProfile::OnKeyLengthChanged)
END_MESSAGE_MAP()

CPageWPSProfile::CPageWPSProfile(CWnd* pParent) : CDialog(IDD, pParent) {}

// Loading overwrites the text members with what the controls hold. Handlers therefore load first,
// change the members, and then write back with UpdateData(FALSE). The combos are only attached
// here; their selections are read where they are needed.
void CPageWPSProfile::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PANE_OK, m_btnOk);
  DDX_Control(pDX, IDC_PANE_CANCEL, m_btnCancel);
  DDX_Control(pDX, IDC_WPSPROF_SHOW_PASSWORD, m_chkShowPassword);
  DDX_Control(pDX, IDC_WPSPROF_ASCII, m_chkAscii);
  DDX_Control(pDX, IDC_WPSPROF_AUTH, m_cbAuth);
  DDX_Control(pDX, IDC_WPSPROF_ENCRYPTION, m_cbEncryption);
  DDX_Control(pDX, IDC_WPSPROF_KEY_LENGTH, m_cbKeyLength);
  DDX_Control(pDX, IDC_WPSPROF_KEY_INDEX, m_cbKeyIndex);
  DDX_Control(pDX, IDC_WPSPROF_SSID, m_editSsid);
  DDX_Control(pDX, IDC_WPSPROF_KEY, m_editKey);
  DDX_Text(pDX, IDC_WPSPROF_KEY_INDEX_TEXT, m_strKeyIndex);
  DDX_Text(pDX, IDC_WPSPROF_KEY, m_strKey);
  DDX_Text(pDX, IDC_WPSPROF_KEY_LENGTH_TEXT, m_strKeyLength);
  DDX_Text(pDX, IDC_WPSPROF_AUTH_TEXT, m_strAuth);
  DDX_Text(pDX, IDC_WPSPROF_ENCRYPTION_TEXT, m_strEncryption);
  DDX_Text(pDX, IDC_WPSPROF_SSID, m_strSsid);
  DDX_Text(pDX, IDC_WPSPROF_BSSID, m_strBssid);
  if (pDX->m_bSaveAndValidate) {
    m_bShowPassword = m_chkShowPassword.GetCheckState() ? TRUE : FALSE;
    m_bAsciiFormat = m_chkAscii.GetCheckState() ? TRUE : FALSE;
  } else {
    m_chkShowPassword.SetCheckState(m_bShowPassword ? 1 : 0);
    m_chkAscii.SetCheckState(m_bAsciiFormat ? 1 : 0);
  }
}

BOOL CPageWPSProfile::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const Caption& c : kCaptions) SetDlgItemText(c.id, LoadText(c.stringId));
  m_btnOk.BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  m_btnCancel.BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  for (CButtonST* check : {&m_chkShowPassword, &m_chkAscii}) {
    check->SetIconResources(IDI_CHECK_ON, IDI_CHECK_OFF);
    check->EnableFlatBorder(FALSE);
  }
  // LoadRegistrarCredential, OnAuthTypeChanged and OnApply use these positions as numbers: 0 open,
  // 1 WPA-PSK, 2 WPA2-PSK.
  m_cbAuth.AddString(LoadText(146));
  m_cbAuth.AddString("WPA-PSK");
  m_cbAuth.AddString("WPA2-PSK");
  m_cbAuth.SetCurSel(0);
  FillEncryptionCombo(FALSE);
  for (LPCSTR length : {"5", "10", "13", "26"}) m_cbKeyLength.AddString(length);
  m_cbKeyLength.SetCurSel(0);
  for (LPCSTR index : {"1", "2", "3", "4"}) m_cbKeyIndex.AddString(index);
  m_cbKeyIndex.SetCurSel(0);
  m_chkAscii.ShowWindow(SW_HIDE);
  GetDlgItem(IDC_WPSPROF_ASCII_LABEL)->ShowWindow(SW_HIDE);
  return TRUE;
}

LRESULT CPageWPSProfile::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A message that counts as a close command is swallowed here, so CDialog does not get to end the
  // pane; the drawer closes through CloseDrawer.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageWPSProfile::OnPaint() { PaintPageWithRule(this); }

CString CPageWPSProfile::SelectedText(CComboBox& combo) const {
  CString text;
  const int selection = combo.GetCurSel();
  if (selection >= 0) combo.GetLBText(selection, text);
  return text;
}

// Fills only the members and touches no control. The values become visible with the
// UpdateData(FALSE) in OnShowWindow, so the call belongs before the pane is shown.
void CPageWPSProfile::ShowCredential(const WpsCredential& c) {
  // Nothing of the credential shown before may stay on the page.
  m_bHexKey = FALSE;
  m_bAsciiFormat = FALSE;
  m_strHexKey.Empty();
  m_strAsciiKey.Empty();
  m_strKey.Empty();
  m_strKeyLength.Empty();
  m_strKeyIndex.Empty();
  m_nKeyLength = 0;

  m_strSsid = CString(reinterpret_cast<const char*>(c.Ssid), static_cast<int>(WpsSsidLength(c)));
  m_strBssid.Format("%02X-%02X-%02X-%02X-%02X-%02X", c.MacAddress[0], c.MacAddress[1], c.MacAddress[2],
                    c.MacAddress[3], c.MacAddress[4], c.MacAddress[5]);
  m_strAuth = WpsAuthTypeText(c.AuthType);
  m_strEncryption = WpsEncrTypeText(c.EncrType);
  // An open network has no key, so length, index and key stay in the cleared state set above.
  if (c.AuthType == 1 && c.EncrType == 1) return;

  const int length = static_cast<int>(WpsKeyLength(c));
  m_nKeyLength = length;
  m_strKeyLength.Format("%d", length);
  // The mask removes the top bit and the index counts from 0, so 0x80000001 is shown as Key#2.
  m_strKeyIndex.Format("Key#%d", static_cast<int>(c.KeyIndex & 0x7FFFFFFF) + 1);
  if (length == 0) return;
  const CString key(reinterpret_cast<const char*>(c.Key), length);
  if (c.EncrType == 2) {
    // A WEP key of 5 or 13 characters is the raw key, and its hex form is built digit by digit:
    // abcde becomes 6162636465. The stored length then counts hex digits, 10 in this case, which
    // OnAsciiFormatClicked halves for the other view.
    if (length == 5 || length == 13) {
      m_strAsciiKey = key;
      for (int i = 0; i < length; ++i) {
        char digits[4];
        snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(static_cast<BYTE>(c.Key[i])));
        m_strHexKey += digits;
      }
      m_nKeyLength = 2 * length;
      m_strKeyLength.Format("%d", m_nKeyLength);
    } else if (length == 10 || length == 26) {
      m_strHexKey = key;
      BYTE bytes[13] = {};
      // Here the key came as hex digits, and half as many bytes give the ASCII form. The longest
      // case, 26 digits, fills the 13-byte buffer exactly.
      HexToBytes(key, bytes, length / 2);
      m_strAsciiKey = CString(reinterpret_cast<const char*>(bytes), length / 2);
    } else {
      // A WEP key of another length has no second form; the key is shown as it came.
      m_strHexKey = key;
    }
    m_strKey = m_strHexKey;
    // Set only when both forms exist; OnShowWindow offers the ASCII switch on that condition.
    m_bHexKey = !m_strAsciiKey.IsEmpty();
  } else {
    m_strKey = key;
  }
}

void CPageWPSProfile::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  UpdateData(FALSE);
  if (!bShow) return;
  UpdateEditability();
  m_editSsid.SetLimitText(32);
  m_editSsid.SetAcceptMask(CSmartEdit::SES_ALL);
  // This wide limit has to come before LoadRegistrarCredential, which narrows it again for a WEP
  // key.
  m_editKey.SetLimitText(64);
  if (g_nWpsConfigMode == 1) {
    m_chkAscii.ShowWindow(SW_HIDE);
    GetDlgItem(IDC_WPSPROF_ASCII_LABEL)->ShowWindow(SW_HIDE);
    LoadRegistrarCredential();
  } else {
    m_chkAscii.ShowWindow(m_bHexKey ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_WPSPROF_ASCII_LABEL)->ShowWindow(m_bHexKey ? SW_SHOW : SW_HIDE);
  }
  m_editKey.SetPasswordChar(m_bShowPassword ? 0 : '*');
}

void CPageWPSProfile::UpdateEditability() {
  const BOOL edit = RegistrarWithCredential();
  m_editSsid.SetReadOnly(!edit);
  m_editKey.SetReadOnly(!edit);
  for (int id : kValueStatics) GetDlgItem(id)->ShowWindow(edit ? SW_HIDE : SW_SHOW);
  for (int id : kValueCombos) GetDlgItem(id)->ShowWindow(edit ? SW_SHOW : SW_HIDE);
}

void CPageWPSProfile::SetKeyLimit(int limit, BOOL hexOnly) {
  // The limit is remembered because two other methods depend on it: CheckKeyLength picks its rule
  // by it, and OnKeyLengthChanged compares it to see whether the key still fits.
  m_nKeyLimit = limit;
  m_editKey.SetLimitText(limit);
  m_editKey.SetAcceptMask(hexOnly ? CSmartEdit::SES_HEXADECIMAL : CSmartEdit::SES_ALL);
}

// The same two positions mean different ciphers depending on the authentication, which is why
// OnApply and OnEncryptionChanged compare the item's text. Refilling drops the previous choice and
// selects the first item.
void CPageWPSProfile::FillEncryptionCombo(BOOL wpa) {
  m_cbEncryption.ResetContent();
  m_cbEncryption.AddString(wpa ? "TKIP" : "NONE");
  m_cbEncryption.AddString(wpa ? "AES" : "WEP");
  m_cbEncryption.SetCurSel(0);
}

void CPageWPSProfile::LoadRegistrarCredential() {
  const WpsCredential& c = g_WpsCredentials.Credentials[0];
  // The mixed type 34 takes the WPA-PSK entry. A type not listed leaves the selection and m_bWpa
  // as they were.
  switch (c.AuthType) {
    case 1: m_cbAuth.SetCurSel(0); m_bWpa = FALSE; break;
    case 2:
    case 34: m_cbAuth.SetCurSel(1); m_bWpa = TRUE; break;
    case 32: m_cbAuth.SetCurSel(2); m_bWpa = TRUE; break;
    default: break;
  }
  FillEncryptionCombo(m_bWpa);
  // This must follow the refill, which resets the selection. NONE and TKIP, also TKIP with AES,
  // sit at position 0; WEP and AES sit at position 1.
  m_cbEncryption.SetCurSel(c.EncrType == 1 || c.EncrType == 4 || c.EncrType == 12 ? 0 : 1);
  if (c.EncrType == 2) {
    m_cbKeyLength.EnableWindow(TRUE);
    int item = 0;
    for (int i = 0; i < static_cast<int>(std::size(kKeyLengths)); ++i) {
      // The stored length selects the matching entry, for example 13 gives item 2. A length that
      // is in no entry falls back to the first, 5 characters.
      if (static_cast<ULONG>(kKeyLengths[i].limit) == c.KeyLength) item = i;
    }
    m_cbKeyLength.SetCurSel(item);
    SetKeyLimit(kKeyLengths[item].limit, kKeyLengths[item].hexOnly);
    m_cbKeyIndex.EnableWindow(TRUE);
    m_cbKeyIndex.SetCurSel(static_cast<int>(c.KeyIndex & 3));
  } else {
    m_cbKeyLength.EnableWindow(FALSE);
    m_cbKeyLength.SetCurSel(0);
    m_cbKeyIndex.EnableWindow(FALSE);
    m_cbKeyIndex.SetCurSel(0);
    if (c.EncrType == 4 || c.EncrType == 8 || c.EncrType == 12) SetKeyLimit(kPassphraseLimit, FALSE);
    // Without a key there is nothing to type, and the read-only style also makes CheckKeyLength
    // pass.
    if (c.AuthType == 1 && c.EncrType == 1) m_editKey.SetReadOnly(TRUE);
  }
  m_strKey = CString(reinterpret_cast<const char*>(c.Key), static_cast<int>(WpsKeyLength(c)));
  UpdateData(FALSE);
}

void CPageWPSProfile::OnKeyLengthChanged() {
  UpdateData(TRUE);
  const int item = std::clamp(m_cbKeyLength.GetCurSel(), 0, 3);
  const int before = m_nKeyLimit;
  SetKeyLimit(kKeyLengths[item].limit, kKeyLengths[item].hexOnly);
  // The key is dropped only if the limit really changed. Going from 5 to 10 empties it, while
  // choosing the same length again keeps what was typed.
  if (m_nKeyLimit != before) m_strKey.Empty();
  UpdateData(FALSE);
}

void CPageWPSProfile::OnEncryptionChanged() {
  UpdateData(TRUE);
  const CString encryption = SelectedText(m_cbEncryption);
  if (!m_bWpa && encryption == "NONE") {
    m_strKey.Empty();
    m_editKey.SetReadOnly(TRUE);
    m_cbKeyIndex.EnableWindow(FALSE);
    m_cbKeyLength.EnableWindow(FALSE);
  } else if (!m_bWpa) {
    m_editKey.SetReadOnly(FALSE);
    m_cbKeyIndex.EnableWindow(TRUE);
    m_cbKeyLength.EnableWindow(TRUE);
    UpdateData(FALSE);
    // The length handler sets the limit for the selected WEP length. Coming from a passphrase the
    // limit falls from 64, so that handler also empties the key.
    OnKeyLengthChanged();
    return;
  } else {
    m_editKey.SetReadOnly(FALSE);
    // A limit other than 64 means the text was entered as a WEP key and cannot serve as a
    // passphrase. Switching between TKIP and AES keeps the passphrase.
    if (m_nKeyLimit != kPassphraseLimit) m_strKey.Empty();
    m_cbKeyIndex.EnableWindow(FALSE);
    m_cbKeyLength.EnableWindow(FALSE);
    SetKeyLimit(kPassphraseLimit, FALSE);
  }
  UpdateData(FALSE);
}

void CPageWPSProfile::OnAuthTypeChanged() {
  UpdateData(TRUE);
  const BOOL wpa = m_cbAuth.GetCurSel() == 1 || m_cbAuth.GetCurSel() == 2;
  // The ciphers are refilled only when the choice crosses between open and WPA, so going from
  // WPA-PSK to WPA2-PSK keeps the chosen cipher. OnEncryptionChanged then adjusts the key fields
  // in either case.
  if (wpa != m_bWpa) {
    m_bWpa = wpa;
    FillEncryptionCombo(wpa);
  }
  UpdateData(FALSE);
  OnEncryptionChanged();
}

void CPageWPSProfile::OnShowPasswordClicked() {
  UpdateData(TRUE);
  m_editKey.SetPasswordChar(m_bShowPassword ? 0 : '*');
  m_editKey.Invalidate();
  Invalidate();
}

void CPageWPSProfile::OnAsciiFormatClicked() {
  UpdateData(TRUE);
  if (m_bAsciiFormat) {
    m_strKey = m_strAsciiKey;
    // m_nKeyLength counts hex digits here, so 26 digits are shown as 13 characters.
    m_strKeyLength.Format("%d", m_nKeyLength / 2);
  } else {
    m_strKey = m_strHexKey;
    m_strKeyLength.Format("%d", m_nKeyLength);
  }
  UpdateData(FALSE);
}

BOOL CPageWPSProfile::CheckKeyLength() {
  if (m_editKey.GetStyle() & ES_READONLY) return TRUE;
  const int length = m_strKey.GetLength();
  for (const LimitHint& h : kLimitHints) {
    if (h.limit != m_nKeyLimit) continue;
    // Traced with limit 10: nine digits fail against the exact length and bring up the hint. With
    // limit 64 there is no exact length, so eight characters already pass.
    const BOOL ok = h.exact != 0 ? length == h.exact : length >= h.minimum;
    if (ok) return TRUE;
    m_editKey.SetFocus();
    if (CInfoWnd* hint = m_editKey.GetInfoWnd()) hint->ShowInfo(&m_editKey, h.hint);
    return FALSE;
  }
  return TRUE;
}

void CPageWPSProfile::CloseDrawer() {
  // The same call opens and closes the drawer, so it is made only while the drawer is open;
  // otherwise closing would open it.
  if (g_bLowerPaneOpen && g_pHideDlg != NULL && g_pHideDlg->m_pMainDlg != NULL) g_pHideDlg->m_pMainDlg->ToggleLowerPane();
}

void CPageWPSProfile::OnApply() {
  UpdateData(TRUE);
  if (g_nWpsConfigMode != 1) {
    CloseDrawer();
    return;
  }
  if (!CheckKeyLength()) return;
  const int auth = m_cbAuth.GetCurSel();
  const CString encryption = SelectedText(m_cbEncryption);
  const BOOL open = auth == 0;
  if (open && encryption == "NONE") {
    // The question comes before the first write to the credential, so cancelling leaves the stored
    // one as it was and the pane open.
    if (::MessageBoxA(m_hWnd, "Your configuration is not secure", "WPS", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  }
  WpsCredential& c = g_WpsCredentials.Credentials[0];
  // The whole field is zeroed first so that a shorter name leaves no characters of the old one
  // behind. The same holds for the key below.
  std::memset(c.Ssid, 0, sizeof c.Ssid);
  const int ssidLength = std::min(m_strSsid.GetLength(), 32);
  c.SsidLength = static_cast<ULONG>(ssidLength);
  std::memcpy(c.Ssid, m_strSsid.GetString(), static_cast<std::size_t>(ssidLength));
  std::memset(c.Key, 0, sizeof c.Key);
  // The length handed out is the key's own: a length left from another credential would
  // hand out bytes that are not the key.
  const int keyLength = std::min(m_strKey.GetLength(), 64);
  if (!open) {
    c.AuthType = auth == 1 ? 2 : 32;
    c.EncrType = encryption == "AES" ? 8 : 4;
    c.KeyIndex = 0;
    c.KeyLength = static_cast<ULONG>(keyLength);
    std::memcpy(c.Key, m_strKey.GetString(), static_cast<std::size_t>(keyLength));
  } else if (encryption == "WEP") {
    c.AuthType = 1;
    c.EncrType = 2;
    c.KeyLength = static_cast<ULONG>(keyLength);
    c.KeyIndex = static_cast<ULONG>(std::max(m_cbKeyIndex.GetCurSel(), 0));
    std::memcpy(c.Key, m_strKey.GetString(), static_cast<std::size_t>(keyLength));
  } else {
    c.AuthType = 1;
    c.EncrType = 1;
    c.KeyLength = 0;
  }
  // An edited credential must count as stored, or the refreshed list would not show it.
  if (g_WpsCredentials.Count == 0) g_WpsCredentials.Count = 1;
  g_nWpsCredentialIndex = 0;
  g_nWpsNextCredential = 0;
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  CPageWPSDlg* page = main != NULL ? main->GetWpsPage() : NULL;
  // Saving and relisting happen only while the WPS page exists. The change to g_WpsCredentials in
  // memory is made either way.
  if (page != NULL) {
    SaveWscFlag();
    SaveWpsCredentials(0);
    page->RefreshProfileList();
  }
  CloseDrawer();
}

void CPageWPSProfile::OnCancelClicked() { CloseDrawer(); }

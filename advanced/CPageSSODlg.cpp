#include "advanced/CPageSSODlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "advanced/CopyRegistryValues.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"
#include "profiles/ApplyCurrentConfig.h"
#include "profiles/CPageProfileDlg.h"

void ProfileActivatedHook(int) {}

namespace {

constexpr DWORD kPaddedBytes = 128;
constexpr int kSourceRadios[] = {IDC_SSO_SOURCE_WINLOGON, IDC_SSO_SOURCE_PROFILE, IDC_SSO_SOURCE_PROMPT};
constexpr int kChoiceControls[] = {IDC_SSO_SOURCE_WINLOGON, IDC_SSO_SOURCE_PROFILE, IDC_SSO_SOURCE_PROMPT,
                                   IDC_SSO_SOURCE_WINLOGON_LABEL, IDC_SSO_SOURCE_PROFILE_LABEL,
                                   IDC_SSO_SOURCE_PROMPT_LABEL, IDC_SSO_PROFILE_GROUP};
constexpr int kDetailControls[] = {IDC_SSO_APPLY,         IDC_SSO_INFO_GROUP, IDC_SSO_INFO_NAME_LABEL,
                                   IDC_SSO_INFO_SSID_LABEL, IDC_SSO_INFO_AUTH_LABEL, IDC_SSO_INFO_NAME,
                                   IDC_SSO_INFO_SSID,     IDC_SSO_INFO_AUTH};

struct Caption {
  int id;
  UINT stringId;
};
const Caption kCaptions[] = {
    {IDC_SSO_ENABLE_LABEL, 413},   {IDC_SSO_SOURCE_WINLOGON_LABEL, 384}, {IDC_SSO_SOURCE_PROFILE_LABEL, 410},
    {IDC_SSO_SOURCE_PROMPT_LABEL, 412}, {IDC_SSO_PROFILE_GROUP, 414},  {IDC_SSO_PROFILE_LABEL, 364},
    {IDC_SSO_APPLY, 212},          {IDC_SSO_INFO_GROUP, 365},            {IDC_SSO_INFO_NAME_LABEL, 359},
    {IDC_SSO_INFO_SSID_LABEL, 16}, {IDC_SSO_INFO_AUTH_LABEL, 6249},
};

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// A text in 128 bytes, zero-padded after it.
LSTATUS SetPadded(HKEY key, LPCSTR name, LPCSTR text) {
  BYTE data[kPaddedBytes] = {};
  std::strncpy(reinterpret_cast<char*>(data), text, kPaddedBytes - 1);
  return RegSetValueExA(key, name, 0, REG_SZ, data, kPaddedBytes);
}

// A text of its own length, without the terminating zero.
LSTATUS SetText(HKEY key, LPCSTR name, const CString& text) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                        static_cast<DWORD>(text.GetLength()));
}

// The same value for a batch (the text must outlive it).
RegistryValueRef TextValue(LPCSTR name, const CString& text) {
  return {name, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()), static_cast<DWORD>(text.GetLength())};
}

// A value read into 128 zeroed bytes; FALSE when it cannot be read.
BOOL ReadPadded(HKEY key, LPCSTR name, CString* out) {
  char data[kPaddedBytes + 1] = {};
  DWORD size = kPaddedBytes;
  DWORD type = 0;
  if (RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS) return FALSE;
  *out = data;
  return TRUE;
}

// A value as it is stored: its type and its bytes, terminator and all.
struct RawValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

BOOL ReadRaw(HKEY key, LPCSTR name, RawValue* out) {
  DWORD size = 0;
  if (RegQueryValueExA(key, name, NULL, &out->type, NULL, &size) != ERROR_SUCCESS) return FALSE;
  out->bytes.assign(size, 0);
  if (RegQueryValueExA(key, name, NULL, &out->type, out->bytes.data(), &size) != ERROR_SUCCESS) return FALSE;
  out->bytes.resize(size);
  return TRUE;
}

LSTATUS WriteRaw(HKEY key, LPCSTR name, const RawValue& value) {
  return RegSetValueExA(key, name, 0, value.type, value.bytes.data(), static_cast<DWORD>(value.bytes.size()));
}

// The text a value holds, up to its first zero.
CString RawText(const RawValue& value) {
  std::string text(value.bytes.begin(), value.bytes.end());
  return CString(text.substr(0, text.find('\0')).c_str());
}

// Every subkey of key. The names are gathered before any goes, so deleting never shifts the
// enumeration under the loop; each subkey goes with everything under it.
void DeleteSubkeys(HKEY key) {
  std::vector<std::string> names;
  for (DWORD index = 0;; ++index) {
    char name[256] = {};
    DWORD chars = sizeof name;
    if (RegEnumKeyExA(key, index, name, &chars, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) break;
    names.emplace_back(name, chars);
  }
  for (const std::string& name : names) RegDeleteTreeA(key, name.c_str());
}

CString StationKeyPath() { return g_strDriverKeyPath + "\\Profile\\Station"; }

// LEAP when its "LeapEnabled" is "1", else EAP-FAST when its "AuthenProtocol" is "3"; empty
// when the profile suits single sign-on in neither way.
CString SsoAuthOf(HKEY profile) {
  CString leap, protocol;
  ReadPadded(profile, "LeapEnabled", &leap);
  ReadPadded(profile, "AuthenProtocol", &protocol);
  if (leap == "1") return "LEAP";
  if (protocol == "3") return "EAP-FAST";
  return CString();
}

}  // namespace

IMPLEMENT_DYNAMIC(CPageSSODlg, CDialog)

BEGIN_MESSAGE_MAP(CPageSSODlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_SSO_ENABLE, &CPageSSODlg::OnEnableSso)
  ON_BN_CLICKED(IDC_SSO_SOURCE_WINLOGON, &CPageSSODlg::OnSourceClicked)
  ON_BN_CLICKED(IDC_SSO_SOURCE_PROFILE, &CPageSSODlg::OnSourceClicked)
  ON_BN_CLICKED(IDC_SSO_SOURCE_PROMPT, &CPageSSODlg::OnSourceClicked)
  ON_CBN_SELCHANGE(IDC_SSO_PROFILE, &CPageSSODlg::OnSelchangeProfile)
  ON_BN_CLICKED(IDC_SSO_APPLY, &CPageSSODlg::OnApply)
END_MESSAGE_MAP()

CPageSSODlg::CPageSSODlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageSSODlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SSO_ENABLE, m_chkEnable);
  for (int i = 0; i < 3; ++i) DDX_Control(pDX, kSourceRadios[i], m_rbSource[i]);
  DDX_Control(pDX, IDC_SSO_PROFILE, m_cbProfile);
  DDX_Control(pDX, IDC_SSO_APPLY, m_btnApply);
  DDX_Text(pDX, IDC_SSO_INFO_AUTH, m_strAuthText);
  DDX_Text(pDX, IDC_SSO_INFO_NAME, m_strProfileName);
  DDX_Text(pDX, IDC_SSO_INFO_SSID, m_strSsidText);
  // The box and the radios are the program's own buttons, which keep their state themselves.
  if (pDX->m_bSaveAndValidate) {
    m_bEnable = m_chkEnable.GetCheckState() ? TRUE : FALSE;
    for (int i = 0; i < 3; ++i) {
      if (m_rbSource[i].GetCheckState()) m_nCredentialSource = i;
    }
  } else {
    m_chkEnable.SetCheckState(m_bEnable ? 1 : 0);
    for (int i = 0; i < 3; ++i) m_rbSource[i].SetCheckState(i == m_nCredentialSource ? 1 : 0);
  }
}

BOOL CPageSSODlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText("SSO");
  for (const Caption& c : kCaptions) SetDlgItemText(c.id, LoadText(c.stringId));
  for (int id : {IDC_SSO_INFO_NAME, IDC_SSO_INFO_SSID, IDC_SSO_INFO_AUTH}) SetDlgItemText(id, "");
  m_btnApply.BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  m_chkEnable.SetIconResources(IDI_CHECK_ON, IDI_CHECK_OFF);
  m_chkEnable.EnableFlatBorder(FALSE);
  m_chkEnable.SetStateColor(CButtonST::BTNST_COLOR_FG_IN, RGB(0, 0, 255));
  for (CButtonST& radio : m_rbSource) {
    radio.SetIconResources(IDI_RADIO_ON, IDI_RADIO_OFF);
    radio.EnableFlatBorder(FALSE);
  }
  m_cbProfile.SetColumnCount(1);
  // The combo takes its dropped-down rectangle: the field where it is, the list below it as
  // far as the template's rectangle reaches.
  CRect field;
  CRect dropped;
  m_cbProfile.GetWindowRect(&field);
  m_cbProfile.GetDroppedControlRect(&dropped);
  dropped.top = field.top;
  ScreenToClient(&dropped);
  m_cbProfile.MoveWindow(&dropped);
  Refresh();
  return TRUE;
}

void CPageSSODlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow) Refresh();
}

void CPageSSODlg::OnPaint() { PaintPageWithRule(this); }

void CPageSSODlg::Refresh() {
  m_cbProfile.ResetContent();
  FillProfileList();
  LoadSsoState();
  ShowSelectedProfile();
}

void CPageSSODlg::EnableChoiceControls(BOOL enable) {
  for (int id : kChoiceControls) GetDlgItem(id)->EnableWindow(enable);
  const BOOL list = enable && m_cbProfile.GetCount() > 0;
  GetDlgItem(IDC_SSO_PROFILE_LABEL)->EnableWindow(list);
  m_cbProfile.EnableWindow(list);
}

// Apply and the facts of the chosen profile: only with a profile chosen, and only while single
// sign-on is on (Apply would otherwise register the logon component for a switched-off page).
void CPageSSODlg::EnableDetailControls(BOOL enable) {
  for (int id : kDetailControls) GetDlgItem(id)->EnableWindow(enable && m_bEnable);
}

void CPageSSODlg::FillProfileList() {
  HKEY stations = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, StationKeyPath(), 0, KEY_READ, &stations) != ERROR_SUCCESS) return;
  for (DWORD index = 0;; ++index) {
    char name[256] = {};
    DWORD chars = sizeof name;
    if (RegEnumKeyExA(stations, index, name, &chars, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) break;
    HKEY profile = NULL;
    if (RegOpenKeyExA(stations, name, 0, KEY_READ, &profile) != ERROR_SUCCESS) continue;
    if (!SsoAuthOf(profile).IsEmpty()) m_cbProfile.AddString(name);
    RegCloseKey(profile);
  }
  RegCloseKey(stations);
}

void CPageSSODlg::LoadSsoState() {
  HKEY maker = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMakerKey, 0, KEY_ALL_ACCESS, &maker) != ERROR_SUCCESS) return;
  CString value;
  const BOOL installedReadable = ReadPadded(maker, "SSOInstall", &value);
  if (installedReadable && value == "0") {
    RegCloseKey(maker);
    return;
  }
  if (installedReadable) {
    BOOL readable = TRUE;
    CString enable;
    if (!ReadPadded(maker, "SSOEnable", &enable)) {
      enable = "0";
      readable = SetPadded(maker, "SSOEnable", "0") == ERROR_SUCCESS;
    }
    if (readable) {
      m_bEnable = enable != "0";
      EnableChoiceControls(m_bEnable);
      EnableDetailControls(m_cbProfile.GetCurSel() >= 0);
    }
    CString source;
    if (!ReadPadded(maker, "SavedPassword", &source) || source == "0") {
      m_nCredentialSource = 0;
    } else {
      m_nCredentialSource = source == "1" ? 1 : 2;
    }
    UpdateData(FALSE);
  }
  RegCloseKey(maker);
  UpdateData(FALSE);
}

void CPageSSODlg::ShowProfileFacts() {
  m_strAuthText.Empty();
  m_strSsidText.Empty();
  if (m_strProfileName.IsEmpty()) return;
  HKEY profile = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, StationKeyPath() + "\\" + m_strProfileName, 0, KEY_READ, &profile) !=
      ERROR_SUCCESS) {
    return;
  }
  m_strAuthText = SsoAuthOf(profile);
  if (!m_strAuthText.IsEmpty()) ReadPadded(profile, "SSID", &m_strSsidText);
  RegCloseKey(profile);
}

void CPageSSODlg::ShowSelectedProfile() {
  UpdateData(TRUE);
  if (m_cbProfile.GetCount() == 0) {
    GetDlgItem(IDC_SSO_PROFILE_LABEL)->EnableWindow(FALSE);
    m_cbProfile.EnableWindow(FALSE);
    EnableDetailControls(FALSE);
    return;
  }
  HKEY maker = NULL;
  CString current;
  const BOOL readable = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMakerKey, 0, KEY_READ, &maker) == ERROR_SUCCESS &&
                        ReadPadded(maker, "CurProfile", &current);
  if (maker != NULL) RegCloseKey(maker);
  int selection = 0;
  if (readable) {
    // The combo box's own search from the row after the first, wrapping round: the row that
    // begins with the stored name, in any case (registry key names ignore case).
    selection = m_cbProfile.FindString(0, current);
    if (selection == CB_ERR) selection = -1;
  }
  m_cbProfile.SetCurSel(selection);
  m_strProfileName.Empty();
  if (selection >= 0) m_cbProfile.GetLBText(selection, m_strProfileName);
  ShowProfileFacts();
  UpdateData(FALSE);
  EnableDetailControls(selection >= 0);
}

void CPageSSODlg::OnSelchangeProfile() {
  UpdateData(TRUE);
  const int selection = m_cbProfile.GetCurSel();
  m_strProfileName.Empty();
  if (selection >= 0) m_cbProfile.GetLBText(selection, m_strProfileName);
  ShowProfileFacts();
  UpdateData(FALSE);
  if (m_cbProfile.GetCount() == 0) {
    GetDlgItem(IDC_SSO_PROFILE_LABEL)->EnableWindow(FALSE);
    m_cbProfile.EnableWindow(FALSE);
    EnableDetailControls(FALSE);
    return;
  }
  EnableDetailControls(selection >= 0);
}

void CPageSSODlg::OnSourceClicked() {
  UpdateData(TRUE);
  SaveCredentialSource();
}

void CPageSSODlg::SaveCredentialSource() {
  UpdateData(TRUE);
  HKEY maker = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMakerKey, 0, KEY_ALL_ACCESS, &maker) != ERROR_SUCCESS) return;
  char text[16];
  snprintf(text, sizeof text, "%d", m_nCredentialSource);
  SetPadded(maker, "SavedPassword", text);
  RegCloseKey(maker);
}

void CPageSSODlg::OnEnableSso() {
  UpdateData(TRUE);
  EnableChoiceControls(m_bEnable);
  EnableDetailControls(m_cbProfile.GetCurSel() >= 0);
  if (!m_bEnable) SwitchOffInRegistry();
}

void CPageSSODlg::SwitchOffInRegistry() {
  HKEY maker = NULL;
  RawValue previous;
  BOOL hadPrevious = FALSE;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMakerKey, 0, KEY_ALL_ACCESS, &maker) == ERROR_SUCCESS) {
    RegSetValueExA(maker, "SSOEnable", 0, REG_SZ, reinterpret_cast<const BYTE*>("0"), 1);
    RegSetValueExA(maker, "CurProfile", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 0);
    DeleteSubkeys(maker);
    hadPrevious = ReadRaw(maker, kPreviousGinaValue, &previous) && !RawText(previous).IsEmpty();
    RegDeleteValueA(maker, kPreviousGinaValue);
    RegCloseKey(maker);
  }
  HKEY winlogon = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kWinlogonKey, 0, KEY_ALL_ACCESS, &winlogon) == ERROR_SUCCESS) {
    // The logon DLL that was there before ours comes back as it was, type and bytes; without
    // one, Winlogon's own.
    if (hadPrevious) {
      WriteRaw(winlogon, "GinaDLL", previous);
    } else {
      RegDeleteValueA(winlogon, "GinaDLL");
    }
    RegCloseKey(winlogon);
  }
}

void CPageSSODlg::WriteSsoRegistry() {
  HKEY maker = NULL;
  const BOOL makerOpen = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMakerKey, 0, KEY_ALL_ACCESS, &maker) == ERROR_SUCCESS;
  HKEY winlogon = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kWinlogonKey, 0, KEY_ALL_ACCESS, &winlogon) == ERROR_SUCCESS) {
    // Another logon DLL registered before ours is kept as it is stored, so that switching off
    // restores it unchanged.
    RawValue previous;
    if (makerOpen && ReadRaw(winlogon, "GinaDLL", &previous) && !RawText(previous).IsEmpty() &&
        RawText(previous).CompareNoCase(kLogonDll) != 0) {
      WriteRaw(maker, kPreviousGinaValue, previous);
    }
    SetPadded(winlogon, "GinaDLL", kLogonDll);
    RegCloseKey(winlogon);
  }
  if (!makerOpen) return;
  char enable[16];
  snprintf(enable, sizeof enable, "%d", m_bEnable ? 1 : 0);
  if (SetPadded(maker, "SSOEnable", enable) == ERROR_SUCCESS) DeleteSubkeys(maker);
  SetText(maker, "CurProfile", m_strProfileName);
  SetText(maker, "DeviceRegistryPath", g_strDriverKeyPath);
  SetText(maker, "SSOProfilePath", StationKeyPath() + "\\" + m_strProfileName);
  SetText(maker, "ProfileName", "Profile Name: " + m_strProfileName);
  HKEY driver = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_READ, &driver) == ERROR_SUCCESS) {
    CString description;
    if (ReadPadded(driver, "DriverDesc", &description)) SetText(maker, "CardName", "Card Name: " + description);
    RegCloseKey(driver);
  }
  RegCloseKey(maker);
}

void CPageSSODlg::OnApply() {
  UpdateData(TRUE);
  // Nothing is registered for a page that is switched off (the button is off then, too).
  if (!m_bEnable) return;
  HKEY driver = NULL;
  const BOOL driverOpen = RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_ALL_ACCESS, &driver) == ERROR_SUCCESS;
  HKEY profile = NULL;
  const BOOL profileOpen = RegOpenKeyExA(HKEY_LOCAL_MACHINE, StationKeyPath() + "\\" + m_strProfileName, 0,
                                         KEY_ALL_ACCESS, &profile) == ERROR_SUCCESS;
  // The profile goes into the driver key first, its name and its values in one write (see
  // CopyRegistryValues). Only once it is there does the logon component's key name it: where
  // the copy fails, both keys keep naming the profile the driver key holds.
  BOOL copied = TRUE;
  if (driverOpen && profileOpen) copied = CopyRegistryValues(profile, driver, {TextValue("CurProfile", m_strProfileName)});
  if (profileOpen) RegCloseKey(profile);
  if (!copied) {
    RegCloseKey(driver);
    return;
  }
  WriteSsoRegistry();
  if (driverOpen && !profileOpen) SetText(driver, "CurProfile", m_strProfileName);
  if (driverOpen) RegCloseKey(driver);
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  if (main != NULL) {
    if (CPageSiteSurveyDlg* survey = main->GetSiteSurveyPage()) {
      survey->m_bLastConnectInfra = FALSE;
      survey->m_bLastConnectAdhoc = FALSE;
    }
  }
  g_bProfileApplied = TRUE;
  if (main != NULL) {
    if (CPageProfileDlg* page = main->GetProfilePage()) {
      page->m_strCurrentName = m_strProfileName;
      ProfileActivatedHook(0);
    }
  }
}

// The Profile page over the registry profile store: the driver key's "Profile\Station"
// subkeys, one per profile. The single sign-on page takes its logon profile from this store;
// the page's own commands and the tray work on the INI store.
#include <cstdlib>
#include <cstring>

#include "advanced/CopyRegistryValues.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/SingleSignOnCheck.h"
#include "controller/WpsCredential.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/ApplyCurrentConfig.h"
#include "profiles/CPageProfileDlg.h"

namespace {

// Starts with a backslash because it is appended directly to the driver key's path.
constexpr char kStationSubkey[] = "\\Profile\\Station";
constexpr char kWinlogonKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
constexpr char kSsoRemovedText[] = "Selected profile is removed in SSO page.\n\nPlease re-select profile in SSO page";

// An open key, closed when it goes.
class Key {
 public:
  Key(HKEY parent, LPCSTR path, REGSAM access) {
    // A failed open leaves NULL, which tests as false and which the destructor skips.
    if (RegOpenKeyExA(parent, path, 0, access, &key_) != ERROR_SUCCESS) key_ = NULL;
  }
  ~Key() {
    if (key_ != NULL) RegCloseKey(key_);
  }
  // Copying is ruled out because two owners would close the same handle twice.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != NULL; }

 private:
  HKEY key_ = NULL;
};

CString StationPath() { return g_strDriverKeyPath + kStationSubkey; }
// For PROF1 this is the driver key's path followed by \Profile\Station\PROF1.
CString ProfilePath(LPCSTR name) { return StationPath() + "\\" + name; }

// A text value; empty when it cannot be read.
CString Text(HKEY key, LPCSTR name) {
  char value[512] = {0};
  // One byte is held back so that a value stored without its terminator still ends in the buffer's
  // zero. Text over 511 bytes makes the query fail and reads as empty.
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  if (key == NULL || RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return CString();
  }
  return CString(value);
}

// Unlike Text, tells a missing value from an empty one: FALSE leaves out unchanged. The type is
// not checked, and the key must be open.
BOOL ReadText(HKEY key, LPCSTR name, CString* out) {
  char value[512] = {0};
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  if (RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS) return FALSE;
  *out = value;
  return TRUE;
}

void SetText(HKEY key, LPCSTR name, const CString& value) {
  // The length counts the terminating zero, as REG_SZ data should include it.
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(value)),
                 static_cast<DWORD>(value.GetLength() + 1));
}

// The same value for a batch (the text must outlive it).
RegistryValueRef TextValue(LPCSTR name, const CString& value) {
  return {name, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(value)),
          static_cast<DWORD>(value.GetLength() + 1)};
}

void DeleteSubkeys(HKEY key) {
  char name[256];
  for (;;) {
    DWORD length = sizeof name;
    // Index 0 each time, because a deletion moves the remaining subkeys down.
    if (RegEnumKeyExA(key, 0, name, &length, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) return;
    // Must stop on failure: the same subkey would stay at index 0 and the loop would never end. A
    // subkey with children of its own is such a case.
    if (RegDeleteKeyA(key, name) != ERROR_SUCCESS) return;
  }
}

// Without this value Winlogon falls back to its standard logon DLL. A value that is already absent
// is no problem, as the result is ignored.
void RemoveGina() {
  Key winlogon(HKEY_LOCAL_MACHINE, kWinlogonKey, KEY_ALL_ACCESS);
  if (winlogon) RegDeleteValueA(winlogon.get(), "GinaDLL");
}

}  // namespace

// Builds the same rows as the INI refresh, but in the order the registry enumerates them, without
// sorting by activation time.
void CPageProfileDlg::RefreshProfileListFromRegistry() {
  m_rows.clear();
  if (m_List.GetSafeHwnd() != NULL) m_List.SetItemCount(0);
  {
    // A null key reads as empty text, so a driver key that does not open keeps the former name.
    Key driver(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, KEY_READ);
    const CString current = Text(driver.get(), "CurProfile");
    if (!current.IsEmpty()) m_strCurrentName = current;
  }
  Key station(HKEY_LOCAL_MACHINE, StationPath(), KEY_READ);
  char name[256];
  // If the station key did not open, the loop does not run and the list ends up empty.
  for (DWORD index = 0; station; ++index) {
    // Set again on each turn, because the call replaces it with the length of the name it
    // returned.
    DWORD length = sizeof name;
    if (RegEnumKeyExA(station.get(), index, name, &length, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) break;
    Key profile(station.get(), name, KEY_READ);
    // The lambda copies the bare handle; profile stays open until the end of this turn, after the
    // row is made. If it did not open, the row gets its name and empty values.
    const HKEY profileKey = profile.get();
    m_rows.push_back(MakeProfileRow(name, [profileKey](LPCSTR key) { return Text(profileKey, key); }));
  }
  BOOL currentFound = FALSE;
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) currentFound = currentFound || IsRowActive(i);
  if (!m_rows.empty() && !currentFound) m_strCurrentName.Empty();
  EnableRowButtons(!m_rows.empty());
  RefreshListView();
}

void CPageProfileDlg::ShowProfileDetailsFromRegistry(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) {
    ClearDetails();
    return;
  }
  Key profile(HKEY_LOCAL_MACHINE, ProfilePath(m_rows[static_cast<std::size_t>(row)].strName), KEY_READ);
  // A subkey that does not open leaves the panel's texts as they are.
  if (!profile) return;
  const HKEY profileKey = profile.get();
  FillDetailTexts(m_rows[static_cast<std::size_t>(row)].strName,
                  [profileKey](LPCSTR key) { return Text(profileKey, key); });
  UpdateData(FALSE);
}

BOOL CPageProfileDlg::ActivateProfileFromRegistry(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return FALSE;
  // Both old values are held for the failed copy below, which puts them back.
  const BOOL previousWsc = g_bWscActive;
  const CString previousName = m_strCurrentName;
  g_bWscActive = 0;
  const CString name = m_rows[static_cast<std::size_t>(row)].strName;
  m_strCurrentName = name;
  Key driver(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, KEY_ALL_ACCESS);
  if (!driver) return FALSE;
  CString wsc;
  wsc.Format("%d", g_bWscActive);
  Key profile(HKEY_LOCAL_MACHINE, ProfilePath(name), KEY_READ);
  // Without a readable subkey only the name and the WSC value are written, and FALSE tells the
  // caller that no settings were copied.
  if (!profile) {
    SetText(driver.get(), "CurProfile", name);
    SetText(driver.get(), "WSC", wsc);
    return FALSE;
  }
  // The profile's name and its values land as one write: the driver key never names one
  // profile while it holds another's values. The sign-on key follows only a copy that landed,
  // so where it fails both keys keep the old profile and nothing of this one is current.
  if (!CopyRegistryValues(profile.get(), driver.get(), {TextValue("CurProfile", name), TextValue("WSC", wsc)})) {
    g_bWscActive = previousWsc;
    m_strCurrentName = previousName;
    return FALSE;
  }
  if (CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL) {
    if (CPageSiteSurveyDlg* survey = main->GetSiteSurveyPage()) {
      survey->m_bLastConnectInfra = FALSE;
      survey->m_bLastConnectAdhoc = FALSE;
    }
  }
  // CheckLink gives the connected mark only while this is set and g_bWscActive is 0, so it is set
  // only after the copy succeeded.
  g_bProfileApplied = 1;
  // A profile suits single sign-on when its own key has AuthenProtocol "3" or LeapEnabled "1".
  CheckSingleSignOnOnActivation(name, Text(profile.get(), "AuthenProtocol") == "3" ||
                                          Text(profile.get(), "LeapEnabled") == "1");
  return TRUE;
}

// Brings the sign-on key in line with the activated profile. An unsuitable profile switches
// sign-on off, with a message only if it was on.
void CPageProfileDlg::CheckSingleSignOnOnActivation(const CString& name, BOOL suits) {
  Key sso(HKEY_LOCAL_MACHINE, kSsoWinlogonKey, KEY_ALL_ACCESS);
  CString install;
  // A missing key, a missing SSOInstall and "0" are all treated as not installed.
  if (!sso || !ReadText(sso.get(), "SSOInstall", &install) || install == "0") {
    RemoveGina();
    return;
  }
  // Read before the branch below writes "0". A missing value counts as enabled, since empty text
  // differs from "0".
  const BOOL enabled = Text(sso.get(), "SSOEnable") != "0";
  if (!suits) {
    if (enabled) ShowMessageBox(kSsoRemovedText);
    SetText(sso.get(), "SSOEnable", "0");
  }
  DeleteSubkeys(sso.get());
  // For a suitable PROF1 with sign-on enabled, CurProfile becomes PROF1 and the label "Profile
  // Name: PROF1"; otherwise the name is empty and the label ends after the colon.
  const CString current = suits && enabled ? name : CString();
  SetText(sso.get(), "CurProfile", current);
  CString label;
  label.Format("Profile Name: %s", static_cast<LPCSTR>(current));
  SetText(sso.get(), "ProfileName", label);
  if (!suits) RemoveGina();
}

void CPageProfileDlg::RemoveSingleSignOnProfile(const CString& name) {
  Key sso(HKEY_LOCAL_MACHINE, kSsoWinlogonKey, KEY_ALL_ACCESS);
  if (!sso) return;
  // The subkey's presence is the test: without one of that name, nothing is changed and no message
  // appears.
  Key subkey(sso.get(), name, KEY_READ);
  if (!subkey) return;
  ShowMessageBox(kSsoRemovedText);
  RegDeleteKeyA(sso.get(), name);
  SetText(sso.get(), "SSOEnable", "0");
  SetText(sso.get(), "CurProfile", "");
  RemoveGina();
}

// With sign-on disabled the stored flag is reset to "0" and the answer is FALSE. Otherwise any
// text but "0" counts as cancelled, a missing value included.
BOOL CPageProfileDlg::ReadSingleSignOnCancelled() {
  Key sso(HKEY_LOCAL_MACHINE, kSsoWinlogonKey, KEY_ALL_ACCESS);
  if (!sso) return FALSE;
  if (Text(sso.get(), "SSOEnable") == "0") {
    SetText(sso.get(), "SSOAuthenticationCancelled", "0");
    return FALSE;
  }
  // Taken before the wait, so a change made during it does not affect the answer.
  const BOOL cancelled = Text(sso.get(), "SSOAuthenticationCancelled") != "0";
  DelayMs(1000);
  return cancelled;
}

// The Profile page's 3-second look at the link: the current profile's row carries the
// connected mark while the adapter is connected to that profile's network with that
// profile's security.
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "profiles/ApplyCurrentConfig.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/store/ProfileIniStore.h"

namespace {

// The service's algorithm codes against the stored codes of a profile.
struct CodePair {
  int live;
  int stored;
};
// Authentication: the service's 802.11 algorithm to "AuthMode".
constexpr CodePair kAuthCodes[] = {{1, 0}, {2, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
// Cipher: WEP of either size and the generic WEP to 0, none to 1, TKIP to 4, CCMP to 6.
constexpr CodePair kCipherCodes[] = {{0, 1}, {1, 0}, {5, 0}, {0x101, 0}, {2, 4}, {4, 6}};
// BSS type: infrastructure to 1, independent to 0.
constexpr CodePair kBssTypes[] = {{1, 1}, {2, 0}};

BOOL Matches(const CodePair* table, std::size_t count, int live, LPCSTR stored) {
  if (stored[0] == '\0') return FALSE;
  for (std::size_t i = 0; i < count; ++i) {
    if (table[i].live == live) return table[i].stored == std::atoi(stored);
  }
  return FALSE;
}

CString Key(LPCSTR section, LPCSTR key) {
  char value[64] = {0};
  ReadProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, section, key, value, sizeof value);
  return CString(value);
}

CNativeWifi* NativeWifi() { return g_pHideDlg != NULL ? &g_pHideDlg->m_NativeWifi : NULL; }

}  // namespace

void CPageProfileDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == IDT_PROFILE_LINK_CHECK) CheckLink();
  CDialog::OnTimer(nIDEvent);
}

BOOL CPageProfileDlg::CheckLinkAuth(LPCSTR name) {
  int live = 0;
  CNativeWifi* wifi = NativeWifi();
  return wifi != NULL && wifi->GetAuthAlgorithm(&live) == ERROR_SUCCESS &&
         Matches(kAuthCodes, std::size(kAuthCodes), live, Key(name, "AuthMode"));
}

BOOL CPageProfileDlg::CheckLinkCipher(LPCSTR name) {
  int live = 0;
  CNativeWifi* wifi = NativeWifi();
  return wifi != NULL && wifi->GetCipherAlgorithm(&live) == ERROR_SUCCESS &&
         Matches(kCipherCodes, std::size(kCipherCodes), live, Key(name, "CipherMode"));
}

BOOL CPageProfileDlg::CheckLinkNetworkType(LPCSTR name) {
  int live = 0;
  CNativeWifi* wifi = NativeWifi();
  return wifi != NULL && wifi->GetConnectionBssType(&live) == ERROR_SUCCESS &&
         Matches(kBssTypes, std::size(kBssTypes), live, Key(name, "NetworkType"));
}

void CPageProfileDlg::CheckLink() {
  int current = -1;
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
    if (!m_strCurrentName.IsEmpty() && IsRowActive(i)) current = i;
  }
  BOOL linked = FALSE;
  CNativeWifi* wifi = NativeWifi();
  BOOL connected = FALSE;
  BYTE bssid[6] = {0};
  static const BYTE kNoBssid[6] = {0};
  if (current >= 0 && wifi != NULL && wifi->IsConnected(&connected) && connected &&
      wifi->GetCurrentBssid(bssid) && memcmp(bssid, kNoBssid, sizeof bssid) != 0 && g_bProfileApplied &&
      !g_bWscActive) {
    const ProfileListRow& row = m_rows[static_cast<std::size_t>(current)];
    NDIS_802_11_SSID ssid{};
    linked = wifi->GetCurrentSsid(&ssid) && ssid.SsidLength == static_cast<ULONG>(row.strSsid.GetLength()) &&
             memcmp(ssid.Ssid, static_cast<LPCSTR>(row.strSsid), ssid.SsidLength) == 0 &&
             CheckLinkAuth(row.strName) && CheckLinkCipher(row.strName) && CheckLinkNetworkType(row.strName);
  }
  BOOL changed = FALSE;
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
    const int state = linked && i == current ? 1 : -1;
    ProfileListRow& row = m_rows[static_cast<std::size_t>(i)];
    changed = changed || row.nLinkState != state;
    row.nLinkState = state;
  }
  if (changed) RefreshListView();
}

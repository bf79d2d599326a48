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

BOOL CPageProfileDlg::CheckLinkAuth(const WLAN_CONNECTION_ATTRIBUTES& connection, LPCSTR name) {
  return Matches(kAuthCodes, std::size(kAuthCodes), connection.wlanSecurityAttributes.dot11AuthAlgorithm,
                 Key(name, "AuthMode"));
}

BOOL CPageProfileDlg::CheckLinkCipher(const WLAN_CONNECTION_ATTRIBUTES& connection, LPCSTR name) {
  return Matches(kCipherCodes, std::size(kCipherCodes), connection.wlanSecurityAttributes.dot11CipherAlgorithm,
                 Key(name, "CipherMode"));
}

BOOL CPageProfileDlg::CheckLinkNetworkType(const WLAN_CONNECTION_ATTRIBUTES& connection, LPCSTR name) {
  return Matches(kBssTypes, std::size(kBssTypes), connection.wlanAssociationAttributes.dot11BssType,
                 Key(name, "NetworkType"));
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
  // The BSSID, the SSID and the security all come from one read of the connection.
  WLAN_CONNECTION_ATTRIBUTES connection;
  const BOOL read = current >= 0 && wifi != NULL && wifi->IsConnected(&connected) && connected &&
                    wifi->QueryConnection(&connection) == ERROR_SUCCESS;
  if (read) CNativeWifi::BssidOf(connection, bssid);
  if (read && memcmp(bssid, kNoBssid, sizeof bssid) != 0 && g_bProfileApplied && !g_bWscActive) {
    const ProfileListRow& row = m_rows[static_cast<std::size_t>(current)];
    NDIS_802_11_SSID ssid{};
    CNativeWifi::SsidOf(connection, &ssid);
    linked = ssid.SsidLength == static_cast<ULONG>(row.strSsid.GetLength()) &&
             memcmp(ssid.Ssid, static_cast<LPCSTR>(row.strSsid), ssid.SsidLength) == 0 &&
             CheckLinkAuth(connection, row.strName) && CheckLinkCipher(connection, row.strName) &&
             CheckLinkNetworkType(connection, row.strName);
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

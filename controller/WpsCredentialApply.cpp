// Turning a WPS credential into a station configuration, applying it, and telling whether
// the adapter is connected with it.
#include <algorithm>
#include <cstring>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/StationConfig.h"
#include "controller/WpsCredential.h"
#include "nativewifi/CDot11Oid.h"

namespace {

constexpr ULONG kWpsEncrWep = 0x02;
constexpr ULONG kTransmitKey = 0x80000000u;

// The credential a run works on; a table that shrank under the index gives its first one.
int ValidIndex(int index) {
  const int count = static_cast<int>(WpsCredentialCount(g_WpsCredentials));
  return index >= 0 && index < count ? index : 0;
}

// The WEP key block of a credential whose key is KeyLength characters: 10 or 26 hex digits,
// or 5 or 13 characters of text (WpsCredentialUsable turned every other length away).
void FillWepKey(const WpsCredential& c, StationConfig* out) {
  const ULONG textLength = WpsKeyLength(c);
  const ULONG slot = c.KeyIndex & ~kTransmitKey;
  if (textLength == 0 || slot > 3) return;
  const bool hex = textLength == 10 || textLength == 26;
  const ULONG keyLength = hex ? textLength / 2 : textLength;
  BYTE* block = AllocKeyBlock(keyLength);
  if (block == NULL) return;
  const ULONG keyIndex = c.KeyIndex | kTransmitKey;
  memcpy(block + 4, &keyIndex, sizeof keyIndex);
  // BSSID FF:FF:FF:FF:FF:FF and the two pad bytes after it.
  memset(block + 12, 0xFF, 8);
  if (hex) {
    char text[sizeof c.Key + 1] = {};
    memcpy(text, c.Key, textLength);
    HexToBytes(text, block + kKeyBlockKeyOffset, static_cast<int>(keyLength));
  } else {
    memcpy(block + kKeyBlockKeyOffset, c.Key, keyLength);
  }
  out->WepKey[slot] = block;
  out->WepKeySize[slot] = keyLength + kKeyBlockOverhead;
}

// The first credential from index on (wrapping round the table) that can be applied, or -1.
int FirstUsableFrom(int index) {
  const int count = static_cast<int>(WpsCredentialCount(g_WpsCredentials));
  for (int step = 0; step < count; ++step) {
    const int candidate = (index + step) % count;
    if (WpsCredentialUsable(g_WpsCredentials.Credentials[candidate])) return candidate;
  }
  return -1;
}

}  // namespace

BOOL BuildStationConfigFromWps(int index, StationConfig* out) {
  const WpsCredential& c = g_WpsCredentials.Credentials[ValidIndex(index)];
  if (!WpsCredentialUsable(c)) return FALSE;
  out->RadioSettingsPresent = 0;
  out->AcPowerCam = 0;
  out->PowerMode = 0;
  out->FragThreshold = 0;
  out->LeapEnabled = 0;
  out->TxPower = 0;
  out->RtsThreshold = 2347;
  out->Preamble = 2;
  out->InfrastructureMode = 1;
  out->AuthMode = WpsAuthMode(c.AuthType);
  out->Encryption = WpsEncryption(c.EncrType);

  if (c.EncrType == kWpsEncrWep) {
    FillWepKey(c, out);
  } else if (out->AuthMode == kAuthWpaPsk || out->AuthMode == kAuthWpa2Psk) {
    out->PskLength = WpsKeyLength(c);
    memcpy(out->Psk, c.Key, out->PskLength);
  }

  out->Ssid.SsidLength = WpsSsidLength(c);
  memcpy(out->Ssid.Ssid, c.Ssid, out->Ssid.SsidLength);
  memcpy(out->Bssid, c.MacAddress, sizeof out->Bssid);
  out->UseBssid = 0;
  out->Valid = 1;

  if (g_pHideDlg == NULL) return TRUE;
  if (CDot11Oid* oid = g_pHideDlg->m_NativeWifi.Dot11Oid()) oid->SetDesiredBssid(c.MacAddress);
  out->AdhocFrequencyKHz = g_pHideDlg->GetBssFrequency(c.MacAddress);
  out->ConnectThroughNativeWifi = 1;
  return TRUE;
}

BOOL ApplyWpsCredential() {
  g_bWscActive = TRUE;
  if (WpsCredentialCount(g_WpsCredentials) == 0 || g_pHideDlg == NULL) return FALSE;
  // A credential the adapter cannot use is passed over while the run cycles through the
  // table; a run held on one credential has nothing to apply when that one is unusable.
  if (g_bWpsRunning) {
    g_nWpsCredentialIndex = FirstUsableFrom(ValidIndex(g_nWpsNextCredential));
  } else {
    g_nWpsCredentialIndex = ValidIndex(g_nWpsCredentialIndex);
    g_nWpsNextCredential = g_nWpsCredentialIndex;
    if (!WpsCredentialUsable(g_WpsCredentials.Credentials[g_nWpsCredentialIndex])) g_nWpsCredentialIndex = -1;
  }
  if (g_nWpsCredentialIndex < 0) {
    g_nWpsCredentialIndex = 0;
    return FALSE;
  }

  StationConfig* config = AllocStationConfig();
  if (config == NULL) return FALSE;
  BuildStationConfigFromWps(g_nWpsCredentialIndex, config);
  if (g_pHideDlg->EnqueueAction(kActionStationConfig, config)) g_pHideDlg->ProcessActions();

  if (g_bWpsRunning) {
    g_nWpsNextCredential = g_nWpsCredentialIndex + 1;
    if (g_nWpsNextCredential >= static_cast<int>(WpsCredentialCount(g_WpsCredentials))) g_nWpsNextCredential = 0;
  }
  return TRUE;
}

BOOL IsConnectedToWpsCredential() {
  if (g_pHideDlg == NULL) return FALSE;
  CNativeWifi& wifi = g_pHideDlg->m_NativeWifi;
  BOOL connected = FALSE;
  if (!wifi.IsConnected(&connected) || !connected) return FALSE;

  // The SSID and the security come from one read of the connection.
  WLAN_CONNECTION_ATTRIBUTES connection;
  if (wifi.QueryConnection(&connection) != ERROR_SUCCESS) return FALSE;
  const WpsCredential& c = g_WpsCredentials.Credentials[ValidIndex(g_nWpsCredentialIndex)];
  NDIS_802_11_SSID current = {};
  CNativeWifi::SsidOf(connection, &current);
  const ULONG currentLength = std::min<ULONG>(current.SsidLength, sizeof current.Ssid);
  const ULONG length = WpsSsidLength(c);
  if (currentLength != length || memcmp(current.Ssid, c.Ssid, length) != 0) return FALSE;

  const int algorithm = connection.wlanSecurityAttributes.dot11AuthAlgorithm;
  const int cipher = connection.wlanSecurityAttributes.dot11CipherAlgorithm;
  return algorithm == WpsExpectedAuthAlgorithm(c.AuthType) && WpsCipherMatches(c.EncrType, cipher);
}

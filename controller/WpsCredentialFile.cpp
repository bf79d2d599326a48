// The WPS credential file ("_wsc") and the station file's "WSC" flag. Keys and the PIN are
// written only in their protected form.
#include <cstdio>
#include <cstring>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "nativewifi/CWlanProfileStore.h"
#include "profiles/store/ProfileIniStore.h"
#include "profiles/xml/AnsiCodePage.h"

namespace {

void WriteNumber(LPCSTR section, LPCSTR key, long long value) {
  char text[24];
  snprintf(text, sizeof text, "%lld", value);
  WriteProfileIni(g_strNetCfgInstanceId, kProfileFileWps, section, key, text);
}

void WriteSecret(LPCSTR section, LPCSTR key, LPCSTR clearText) {
  WriteProfileIni(g_strNetCfgInstanceId, kProfileFileWps, section, key, ProtectProfileValue(clearText));
}

// The Native Wifi profile a credential of an earlier run left behind under its SSID.
void DeleteProfileNamed(LPCSTR name) {
  if (g_pHideDlg == NULL) return;
  CWlanProfileStore* store = g_pHideDlg->m_pProfileStore;
  if (store == NULL || !store->ProfileExists(name)) return;
  WCHAR wide[WLAN_MAX_NAME_LENGTH] = {};
  if (AnsiToWide(name, strlen(name), wide, WLAN_MAX_NAME_LENGTH) == kAnsiTextOverflow) return;
  store->DeleteProfile(wide);
}

}  // namespace

BOOL SaveWpsCredentials(int deleteOld) {
  const ULONG count = WpsCredentialCount(g_WpsCredentials);
  WriteNumber("Common", "NumberofProfile", count);
  WriteNumber("Common", "ConfigMode", g_nWpsConfigMode);
  WriteNumber("Common", "Wireless Mode", g_nWpsBand);
  char pin[16];
  snprintf(pin, sizeof pin, "%lu", static_cast<unsigned long>(g_nWpsPinCode));
  WriteSecret("Common", "PinCode", pin);

  static const WpsCredential kUnused = {};
  for (int n = 0; n < kWpsCredentialCapacity; ++n) {
    char section[16];
    snprintf(section, sizeof section, "Profile%d", n);
    char old[WLAN_MAX_NAME_LENGTH] = {};
    ReadProfileIni(g_strNetCfgInstanceId, kProfileFileWps, section, "SSID", old, sizeof old);
    if (old[0] != 0 && deleteOld == 1) DeleteProfileNamed(old);

    // Slots past the count are written empty, whatever the driver left in them.
    const WpsCredential& c = static_cast<ULONG>(n) < count ? g_WpsCredentials.Credentials[n] : kUnused;
    char ssid[sizeof c.Ssid + 1] = {};
    memcpy(ssid, c.Ssid, WpsSsidLength(c));
    WriteProfileIni(g_strNetCfgInstanceId, kProfileFileWps, section, "SSID", ssid);
    WriteNumber(section, "AuthType", static_cast<LONG>(c.AuthType));
    WriteNumber(section, "EncryType", static_cast<LONG>(c.EncrType));
    WriteNumber(section, "KeyIndex", static_cast<LONG>(c.KeyIndex));
    WriteNumber(section, "KeyLength", WpsKeyLength(c));
    char key[sizeof c.Key + 1] = {};
    memcpy(key, c.Key, WpsKeyLength(c));
    WriteSecret(section, "Key", key);
    volatile char* wipe = key;
    for (std::size_t i = 0; i < sizeof key; ++i) wipe[i] = 0;
    char mac[13];
    snprintf(mac, sizeof mac, "%02X%02X%02X%02X%02X%02X", c.MacAddress[0], c.MacAddress[1], c.MacAddress[2],
             c.MacAddress[3], c.MacAddress[4], c.MacAddress[5]);
    WriteProfileIni(g_strNetCfgInstanceId, kProfileFileWps, section, "MacAddress", mac);
  }
  return TRUE;
}

BOOL SaveWscFlag() {
  char text[8];
  snprintf(text, sizeof text, "%d", static_cast<int>(g_bWscActive));
  WriteProfileIni(g_strNetCfgInstanceId, kProfileFileStation, "Config", "WSC", text);
  return TRUE;
}

// The WPS credential file ("_wsc") and the station file's "WSC" flag. Keys and the PIN are
// written only in their protected form.
#include <cstdio>
#include <cstring>
#include <vector>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/StoreWriteFailure.h"
#include "controller/WpsCredential.h"
#include "nativewifi/CWlanProfileStore.h"
#include "profiles/store/ProfileIniBatch.h"
#include "profiles/store/ProfileIniStore.h"
#include "profiles/xml/AnsiConversion.h"

namespace {

// The whole credential file is gathered here and written once, so a reader (or the next
// start after a kill) finds the old credentials or the new ones, never a mix of two.
class WpsFileBatch {
 public:
  void number(LPCSTR section, LPCSTR key, long long value) {
    char digits[24];
    snprintf(digits, sizeof digits, "%lld", value);
    text(section, key, digits);
  }
  void text(LPCSTR section, LPCSTR key, LPCSTR text) { writes_.push_back({section, key, text}); }
  // Only the protected form is written; a secret that cannot be protected fails the save.
  bool secret(LPCSTR section, LPCSTR key, LPCSTR clearText) {
    const CString stored = ProtectProfileValue(clearText);
    if (stored.IsEmpty() && clearText[0] != '\0') return false;
    text(section, key, stored);
    return true;
  }
  // The file is replaced whole or not at all: a write the machine refuses leaves the old
  // credentials in it, and says so.
  BOOL write() {
    if (WriteProfileIniBatch(g_strNetCfgInstanceId, kProfileFileWps, writes_)) return TRUE;
    const DWORD error = GetLastError();
    ReportStoreWriteFailure("the WPS credentials", ProfileFilePath(g_strNetCfgInstanceId, kProfileFileWps), error);
    return FALSE;
  }

 private:
  std::vector<ProfileIniWrite> writes_;
};

}  // namespace

void DeleteWpsNativeProfile(LPCSTR name) {
  if (g_pHideDlg == NULL || name == NULL || name[0] == 0) return;
  CWlanProfileStore* store = g_pHideDlg->m_pProfileStore;
  if (store == NULL || !store->ProfileExists(name)) return;
  WCHAR wide[WLAN_MAX_NAME_LENGTH] = {};
  if (AnsiToWide(name, strlen(name), wide, WLAN_MAX_NAME_LENGTH) == kAnsiTextOverflow) return;
  store->DeleteProfile(wide);
}

void DeleteWpsNativeProfiles() {
  const ULONG count = WpsCredentialCount(g_WpsCredentials);
  for (ULONG i = 0; i < count; ++i) {
    const WpsCredential& c = g_WpsCredentials.Credentials[i];
    char ssid[sizeof c.Ssid + 1] = {};
    memcpy(ssid, c.Ssid, WpsSsidLength(c));
    DeleteWpsNativeProfile(ssid);
  }
  for (int n = 0; n < kWpsCredentialCapacity; ++n) {
    char section[16];
    snprintf(section, sizeof section, "Profile%d", n);
    char old[WLAN_MAX_NAME_LENGTH] = {};
    ReadProfileIni(g_strNetCfgInstanceId, kProfileFileWps, section, "SSID", old, sizeof old);
    DeleteWpsNativeProfile(old);
  }
}

BOOL SaveWpsCredentials(int deleteOld) {
  const ULONG count = WpsCredentialCount(g_WpsCredentials);
  WpsFileBatch file;
  file.number("Common", "NumberofProfile", count);
  file.number("Common", "ConfigMode", g_nWpsConfigMode);
  file.number("Common", "Wireless Mode", g_nWpsBand);
  char pin[16];
  snprintf(pin, sizeof pin, "%lu", static_cast<unsigned long>(g_nWpsPinCode));
  bool protectedAll = file.secret("Common", "PinCode", pin);

  static const WpsCredential kUnused = {};
  for (int n = 0; n < kWpsCredentialCapacity; ++n) {
    char section[16];
    snprintf(section, sizeof section, "Profile%d", n);
    char old[WLAN_MAX_NAME_LENGTH] = {};
    ReadProfileIni(g_strNetCfgInstanceId, kProfileFileWps, section, "SSID", old, sizeof old);
    if (old[0] != 0 && deleteOld == 1) DeleteWpsNativeProfile(old);

    // Slots past the count are written empty, whatever the driver left in them.
    const WpsCredential& c = static_cast<ULONG>(n) < count ? g_WpsCredentials.Credentials[n] : kUnused;
    char ssid[sizeof c.Ssid + 1] = {};
    memcpy(ssid, c.Ssid, WpsSsidLength(c));
    file.text(section, "SSID", ssid);
    file.number(section, "AuthType", static_cast<LONG>(c.AuthType));
    file.number(section, "EncryType", static_cast<LONG>(c.EncrType));
    file.number(section, "KeyIndex", static_cast<LONG>(c.KeyIndex));
    file.number(section, "KeyLength", WpsKeyLength(c));
    char key[sizeof c.Key + 1] = {};
    memcpy(key, c.Key, WpsKeyLength(c));
    protectedAll = file.secret(section, "Key", key) && protectedAll;
    volatile char* wipe = key;
    for (std::size_t i = 0; i < sizeof key; ++i) wipe[i] = 0;
    char mac[13];
    snprintf(mac, sizeof mac, "%02X%02X%02X%02X%02X%02X", c.MacAddress[0], c.MacAddress[1], c.MacAddress[2],
             c.MacAddress[3], c.MacAddress[4], c.MacAddress[5]);
    file.text(section, "MacAddress", mac);
  }
  // A key that could not be protected is never stored as empty text: the old file stays.
  if (!protectedAll) return FALSE;
  return file.write();
}

BOOL SaveWscFlag() {
  char text[8];
  snprintf(text, sizeof text, "%d", static_cast<int>(g_bWscActive));
  WriteProfileIni(g_strNetCfgInstanceId, kProfileFileStation, "Config", "WSC", text);
  return TRUE;
}

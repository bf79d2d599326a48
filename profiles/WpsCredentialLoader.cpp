/*
 * Loads the WPS state from the profile files into globals. LoadWpsCredentials reads the general
 * settings, clears the credential table, then has ReadCredential fill one slot for each counted
 * section. Most values pass through ReadNumber, which leaves its target alone on empty text, so
 * the clearing has to come before the slots are read. Secrets are overwritten in their local
 * buffers after use, and unreadable ones are reported.
 */
#include "profiles/WpsCredentialLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "profiles/store/HexText.h"
#include "profiles/UnreadableSecret.h"
#include "profiles/store/ProfileSecretRead.h"
#include "profiles/store/ProfileIniStore.h"

namespace {

constexpr const char kConfigSection[] = "Config";
constexpr const char kCommonSection[] = "Common";
// A stored key is bounded by the credential's own key field.
constexpr int kWpsKeyCapacity = static_cast<int>(sizeof(WpsCredential::Key));

void Wipe(CString& text) {
  // The characters are overwritten while the length is still known; emptying first would leave
  // nothing for the loop to reach.
  for (int i = 0; i < text.GetLength(); ++i) text.SetAt(i, '\0');
  text.Empty();
}

CString WpsText(LPCSTR section, LPCSTR key) {
  return ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileWps, section, key);
}

template <class T>
void ReadNumber(const CString& text, T* out) {
  // Text that is present but holds no number stores 0; only empty text keeps the old value.
  if (!text.IsEmpty()) *out = static_cast<T>(std::atol(text));
}

void ReadCredential(int index, WpsCredential* credential) {
  char section[16];
  // Sections count from zero, so the first credential comes from "Profile0".
  std::snprintf(section, sizeof section, "Profile%d", index);
  const CString ssid = WpsText(section, "SSID");
  if (!ssid.IsEmpty()) {
    // A longer name is cut to the field. No terminator is added, so readers must go by SsidLength.
    const std::size_t length = std::min<std::size_t>(ssid.GetLength(), sizeof credential->Ssid);
    std::memcpy(credential->Ssid, ssid.GetString(), length);
    credential->SsidLength = static_cast<ULONG>(length);
  }
  ReadNumber(WpsText(section, "AuthType"), &credential->AuthType);
  ReadNumber(WpsText(section, "EncryType"), &credential->EncrType);
  ReadNumber(WpsText(section, "KeyIndex"), &credential->KeyIndex);
  // KeyLength must be set before the key is copied, because it limits that copy. The slot's
  // present value, 0 after the clearing, is passed as the fallback.
  credential->KeyLength = static_cast<ULONG>(ReadProfileIniCount(
      g_strNetCfgInstanceId, kProfileFileWps, section, "KeyLength", 0, kWpsKeyCapacity,
      static_cast<int>(credential->KeyLength)));
  char key[kWpsKeyCapacity + 1] = {0};
  const DWORD keyChars = ReadProfileIniSecret(g_strNetCfgInstanceId, kProfileFileWps, section, "Key",
                                              key, sizeof key, "KeyLength");
  // No characters can mean an absent key or one that does not open, so the raw value is tried
  // again just to tell these apart and report the second.
  if (keyChars == 0) {
    bool unreadable = false;
    CString lost = UnprotectProfileValue(WpsText(section, "Key"), &unreadable);
    Wipe(lost);
    if (unreadable) ReportUnreadableSecret(CString("WPS credential ") + section, "Key");
  }
  // The smaller length wins: 10 characters read with a KeyLength of 8 copy 8 bytes.
  if (keyChars > 0) std::memcpy(credential->Key, key, std::min<DWORD>(keyChars, credential->KeyLength));
  // Writes through a volatile pointer must be carried out, whereas a plain memset of a buffer
  // about to go out of scope could be dropped.
  volatile char* wipe = key;
  for (std::size_t i = 0; i < sizeof key; ++i) wipe[i] = 0;
  // Cleared first, so bytes the decoding does not write stay zero.
  std::memset(credential->MacAddress, 0, sizeof credential->MacAddress);
  const CString mac = WpsText(section, "MacAddress");
  hextext::Decode(mac.str(), std::span<BYTE>(credential->MacAddress, sizeof credential->MacAddress));
}

}  // namespace

void LoadWpsCredentials() {
  // This switch comes from the station file, unlike the values below, which come from the WPS
  // file.
  ReadNumber(ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileStation, kConfigSection, "WSC"),
             &g_bWscActive);
  ReadNumber(WpsText(kCommonSection, "ConfigMode"), &g_nWpsConfigMode);
  ReadNumber(WpsText(kCommonSection, "Wireless Mode"), &g_nWpsBand);
  bool pinUnreadable = false;
  CString pin = UnprotectProfileValue(WpsText(kCommonSection, "PinCode"), &pinUnreadable);
  if (pinUnreadable) ReportUnreadableSecret("the WPS settings", "PinCode");
  ReadNumber(pin, &g_nWpsPinCode);
  Wipe(pin);

  // Clearing the whole table also removes keys of an earlier load from slots beyond the new count.
  std::memset(&g_WpsCredentials, 0, sizeof g_WpsCredentials);
  std::memset(g_WpsBssid, 0, sizeof g_WpsBssid);
  const int count = ReadProfileIniCount(g_strNetCfgInstanceId, kProfileFileWps, kCommonSection,
                                        "NumberofProfile", 0, kWpsCredentialCapacity, 0);
  g_WpsCredentials.Count = static_cast<ULONG>(count);
  for (int i = 0; i < count; ++i) ReadCredential(i, &g_WpsCredentials.Credentials[i]);
}

// The WPS credentials kept a second way, in the driver key's subkey "WscProfile", and the
// check through the driver's own OIDs that the adapter is associated with the current one.
#include <cstdio>
#include <cstring>
#include <string>

#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "driver/DriverTransport.h"
#include "profiles/store/ProfileIniStore.h"

namespace {

// The size passed for a REG_SZ value counts the terminating null, hence the + 1: a 5-character
// SSID is written as 6 bytes.
void SetText(HKEY key, LPCSTR name, const std::string& text) {
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
}

std::string Number(long long value) { return std::to_string(value); }

std::string MacText(const BYTE mac[6]) {
  char text[13];
  snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  return text;
}

// Keys and the PIN go into the registry only in their protected form, as into the files.
std::string Protected(const BYTE* clear, ULONG length) {
  // One byte more than the 64-byte Key field, which has no terminator when it is full. The copy
  // stops at 64 bytes, so the last byte stays zero and ends the text.
  char text[65] = {};
  memcpy(text, clear, length < sizeof text ? length : sizeof text - 1);
  const std::string out(ProtectProfileValue(text));
  // Writing through a volatile pointer keeps the compiler from dropping the wipe of a buffer that
  // is not read again.
  volatile char* wipe = text;
  for (std::size_t i = 0; i < sizeof text; ++i) wipe[i] = 0;
  return out;
}

}  // namespace

BOOL SaveWpsCredentialsToRegistry() {
  HKEY root = NULL;
  const CString path = g_strDriverKeyPath + "\\WscProfile";
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &root,
                      NULL) != ERROR_SUCCESS) {
    return FALSE;
  }
  const ULONG count = WpsCredentialCount(g_WpsCredentials);
  SetText(root, "NumberofProfile", Number(count));
  SetText(root, "ConfigMode", Number(g_nWpsConfigMode));
  SetText(root, "Wireless Mode", Number(g_nWpsBand));
  // The PIN goes through Protected as decimal text, so it is stored in the same form as the keys.
  const std::string pin = std::to_string(g_nWpsPinCode);
  SetText(root, "PinCode", Protected(reinterpret_cast<const BYTE*>(pin.c_str()), static_cast<ULONG>(pin.size())));
  SetText(root, "Bssid", MacText(g_WpsBssid));

  static const WpsCredential kUnused = {};
  // Every slot is written, not just those in use, so an earlier, longer table leaves nothing
  // behind: with a count of 2, Profile2 to Profile7 are overwritten from kUnused.
  for (int n = 0; n < kWpsCredentialCapacity; ++n) {
    char name[16];
    snprintf(name, sizeof name, "Profile%d", n);
    HKEY slot = NULL;
    if (RegCreateKeyExA(root, name, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &slot, NULL) !=
        ERROR_SUCCESS) {
      // A slot that cannot be opened is passed over and the remaining ones are still written.
      continue;
    }
    const WpsCredential& c = static_cast<ULONG>(n) < count ? g_WpsCredentials.Credentials[n] : kUnused;
    // Built from an explicit length because a 32-byte SSID fills its field and has no terminator.
    SetText(slot, "SSID", std::string(reinterpret_cast<const char*>(c.Ssid), WpsSsidLength(c)));
    SetText(slot, "AuthType", Number(static_cast<LONG>(c.AuthType)));
    SetText(slot, "EncryType", Number(static_cast<LONG>(c.EncrType)));
    // The cast to LONG writes values with the top bit set as negative numbers: 0x80000001 becomes
    // -2147483647.
    SetText(slot, "KeyIndex", Number(static_cast<LONG>(c.KeyIndex)));
    SetText(slot, "KeyLength", Number(WpsKeyLength(c)));
    SetText(slot, "Key", Protected(c.Key, WpsKeyLength(c)));
    SetText(slot, "MacAddress", MacText(c.MacAddress));
    RegCloseKey(slot);
  }
  RegCloseKey(root);
  return TRUE;
}

BOOL IsConnectedToWpsCredentialByOid() {
  ULONG returned = 0;
  DWORD media = 0;
  if (QueryOid(OID_GEN_MEDIA_CONNECT_STATUS, &media, sizeof media, &returned) != TRUE) return FALSE;
  if (media != NdisMediaStateConnected) return FALSE;

  // An index outside 0 to 7 falls back to slot 0, which keeps the access inside the array.
  const WpsCredential& c = g_WpsCredentials.Credentials[0 <= g_nWpsCredentialIndex &&
                                                                 g_nWpsCredentialIndex < kWpsCredentialCapacity
                                                             ? g_nWpsCredentialIndex
                                                             : 0];
  NDIS_802_11_SSID ssid = {};
  if (QueryOid(OID_802_11_SSID, &ssid, sizeof ssid, &returned) != TRUE) return FALSE;
  const ULONG length = WpsSsidLength(c);
  // Lengths are compared first, so an SSID that is only a prefix of the other does not match. The
  // clamped length also keeps memcmp within 32 bytes.
  if (ssid.SsidLength != length || memcmp(ssid.Ssid, c.Ssid, length) != 0) return FALSE;

  DWORD authMode = 0;
  DWORD encryption = 0;
  if (QueryOid(OID_802_11_AUTHENTICATION_MODE, &authMode, sizeof authMode, &returned) != TRUE) return FALSE;
  if (QueryOid(OID_802_11_ENCRYPTION_STATUS, &encryption, sizeof encryption, &returned) != TRUE) return FALSE;
  // Both must match the mapped values: AuthType 0x20 with EncrType 0x08 needs kAuthWpa2Psk and
  // kEncryptionAes.
  return authMode == WpsAuthMode(c.AuthType) && encryption == WpsEncryption(c.EncrType);
}

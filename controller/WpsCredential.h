// Wi-Fi Protected Setup credentials as the driver hands them over (little-endian, packed),
// the process-wide state of a credential run, and the operations that save and apply them.
#pragma once

#include "platform/Platform.h"

struct StationConfig;

#pragma pack(push, 1)
struct WpsCredential {
  ULONG SsidLength;
  BYTE Ssid[32];
  ULONG AuthType;
  ULONG EncrType;
  ULONG KeyIndex;
  ULONG KeyLength;
  BYTE Key[64];
  BYTE MacAddress[6];
  BYTE Padding[2];
};

inline constexpr int kWpsCredentialCapacity = 8;
struct WpsCredentialTable {
  ULONG Count;
  WpsCredential Credentials[kWpsCredentialCapacity];
};
#pragma pack(pop)
static_assert(sizeof(WpsCredential) == 124);
static_assert(sizeof(WpsCredentialTable) == 996);

extern WpsCredentialTable g_WpsCredentials;
extern BYTE g_WpsBssid[6];
extern BOOL g_bWscActive;
extern int g_nWpsCredentialIndex;
extern int g_nWpsNextCredential;
extern int g_nWpsConfigMode;
extern ULONG g_nWpsPinCode;

// The driver fills these fields; nothing it reports may reach past them. Every reader of a
// credential takes its count and lengths through these.
ULONG WpsCredentialCount(const WpsCredentialTable& table);
ULONG WpsSsidLength(const WpsCredential& credential);
ULONG WpsKeyLength(const WpsCredential& credential);
// Writes the clamped count and lengths back into a table read from the driver.
void ClampWpsCredentials(WpsCredentialTable* table);

// NDIS values of the WPS authentication and encryption type bits.
ULONG WpsAuthMode(ULONG authType);          // StationConfig::AuthMode
ULONG WpsEncryption(ULONG encrType);        // StationConfig::Encryption
int WpsExpectedAuthAlgorithm(ULONG authType);  // the Native Wifi connection's algorithm
// The Native Wifi connection's cipher is the one the encryption type gives.
BOOL WpsCipherMatches(ULONG encrType, int cipher);

// A credential the adapter can connect with. A WEP key is 5 or 13 characters or 10 or 26 hex
// digits; any other length, none included, is no key, and applying it would only report a
// connection that cannot come about.
BOOL WpsCredentialUsable(const WpsCredential& credential);
BOOL AnyUsableWpsCredential(const WpsCredentialTable& table);
// The end of a configured run, the same for the controller's watch and the WPS page: the table
// read from the driver (NULL when it could not be read) becomes the current credentials, cut
// to their fields, and is saved. A run that brought nothing usable has failed: the WPS flag
// goes off, so the station file's "WSC" stays 0 and later applies take the user's profile.
// TRUE when there is a credential to apply.
BOOL TakeWpsRunCredentials(const WpsCredentialTable* read);

// Applies the current credential (the next usable one while a run cycles through them). FALSE
// when there is none to apply.
BOOL ApplyWpsCredential();
// A zero-filled out becomes the configuration of credential index and the adapter's desired
// BSSID points at the credential's access point. FALSE, out untouched, for a credential that
// is not usable.
BOOL BuildStationConfigFromWps(int index, StationConfig* out);
// The adapter is connected with the current credential's SSID, authentication and cipher.
BOOL IsConnectedToWpsCredential();
// The same check through the driver's OIDs (media state, SSID, NDIS authentication mode and
// encryption status) instead of the Native Wifi connection.
BOOL IsConnectedToWpsCredentialByOid();
// The credentials, the run's settings and the registrar's BSSID in the driver key's subkey
// "WscProfile" (one subkey "Profile%d" per slot); the key and PIN protected as in the files.
// FALSE when the subkey cannot be created.
BOOL SaveWpsCredentialsToRegistry();
// The WPS credential file; deleteOld 1 also deletes the Native Wifi profiles named after the
// credentials it replaces. Both return 1.
BOOL SaveWpsCredentials(int deleteOld);
BOOL SaveWscFlag();
// The Native Wifi profile named after a WPS credential's SSID, when it exists.
void DeleteWpsNativeProfile(LPCSTR ssid);
// The Native Wifi profiles that WPS credentials made: those named after the SSIDs of the
// credential table and of the credential file. The user's other profiles stay.
void DeleteWpsNativeProfiles();

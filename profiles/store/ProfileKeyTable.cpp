/*
 * Holds the key lists that steer the store and the test for protected keys. ClearProfileIni and
 * ActivateProfileIni walk ProfileKeyTable, so a key left out of it is neither blanked nor copied
 * to the station file.
 */
#include "profiles/store/ProfileKeyTable.h"

#include <strings.h>

// "SSID_inHex" has to stay after "SSID": blanking "SSID" also queues the marker as "1", and the
// later entry queues it as empty.
const char* const ProfileKeyTable[kProfileKeyCount] = {
    "ACPowerCam",       "AuthenProtocol",  "AuthMode",          "Channel",
    "ClientCertData",   "ClientCertLen",   "CipherMode",        "FragThresh",
    "ID",               "IntermediateCert", "LeapEnabled",      "LeapEncryType",
    "LeapPassword",     "LeapUserName",    "LeapDomainName",    "NameRule",
    "NetworkType",      "Password",        "PasswordMode",      "PreambleType",
    "ProvisioningTunnel", "ProvisionMode", "PSMode",            "RtsThresh",
    "ServerCertData",   "ServerCertLen",   "ServerName",        "SessionResumption",
    "SSID",             "TunnelID",        "TunnelPassword",    "TunnelProtocol",
    "DomainName",       "TXPower",         "Use8021X",          "UseClientCert",
    "UseFrag",          "UsePAC",          "UseRts",            "UseServerCert",
    "WEPKey1",          "WEPKey1Type",     "WEPKey2",           "WEPKey2Type",
    "WEPKey3",          "WEPKey3Type",     "WEPKey4",           "WEPKey4Type",
    "WEPKeyUse",        "WPAPSK",          "ActiveTime",        "PACFilePath",
    "SSID_inHex",       "UseSmartCard",
};

// Not a subset of ProfileKeyTable: "Key" and "PinCode" are absent there, the other eight are in
// both.
const char* const ProfileSecretKeys[kProfileSecretKeyCount] = {
    "WEPKey1", "WEPKey2",        "WEPKey3",      "WEPKey4", "WPAPSK",
    "Password", "TunnelPassword", "LeapPassword", "Key",     "PinCode",
};

BOOL IsProfileSecretKey(LPCSTR key) {
  if (key == nullptr) return FALSE;
  for (const char* secret : ProfileSecretKeys) {
    // Whole names are compared without regard to case: "wpapsk" matches, "WEPKey1Type" does not.
    if (::strcasecmp(secret, key) == 0) return TRUE;
  }
  return FALSE;
}

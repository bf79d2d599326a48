// What the store understood of a WLAN profile document: the values the service acts on when
// it lists, shows or connects with the profile. Texts keep the schema's own spellings
// ("ESS", "WPA2PSK", "AES", "passPhrase") so that callers compare against the published
// enumerations; every value here has passed validation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace sim {

// MSM/security/sharedKey.
struct SharedKey {
  std::string keyType;         // "networkKey" or "passPhrase"
  bool isProtected = false;    // the document's <protected>
  // The key as written, UTF-8: a passphrase, hexadecimal digits or a WEP key of ASCII
  // characters. Never print it.
  std::string keyMaterial;
};

// Server validation of PEAP or EAP-TLS.
struct EapServerValidation {
  bool disableUserPrompt = false;
  std::string serverNames;                  // as written (";"-separated list)
  std::vector<std::string> trustedRootCAs;  // hashes as lower-case hexadecimal, no blanks
};

// The EAP-TLS method's connection properties (alone or inside PEAP).
struct EapTlsConfig {
  bool smartCard = false;               // CredentialsSource/SmartCard, else CertificateStore
  bool simpleCertSelection = true;      // CertificateStore/SimpleCertSelection
  bool differentUsername = false;
  std::optional<EapServerValidation> serverValidation;
};

// OneX/EAPConfig/EapHostConfig, reduced to the methods the service knows how to run.
struct EapConfig {
  DWORD methodType = 0;  // 25 PEAP, 13 EAP-TLS (EapMethod/Type)
  DWORD vendorId = 0;
  DWORD vendorType = 0;
  DWORD authorId = 0;
  // PEAP (methodType 25).
  std::optional<EapServerValidation> peapServerValidation;
  bool fastReconnect = false;
  bool innerEapOptional = false;
  DWORD innerMethodType = 0;             // 26 EAP-MSCHAP v2, 13 EAP-TLS
  bool useWinLogonCredentials = false;   // inner EAP-MSCHAP v2
  // EAP-TLS, outer (methodType 13) or inner (innerMethodType 13).
  std::optional<EapTlsConfig> tls;
};

// MSM/security/OneX.
struct OneXSettings {
  std::string authMode;   // "machineOrUser", "machine", "user", "guest"; empty when absent
  std::optional<EapConfig> eap;
};

struct ParsedProfile {
  std::wstring name;                  // <name>, the profile's name in the store
  std::vector<std::uint8_t> ssid;     // the SSID the profile connects to (1 to 32 bytes)
  bool ssidFromHex = false;           // taken from <hex> (which wins over <name>)
  std::wstring ssidName;              // the SSID's <name> text as written, may be empty
  bool nonBroadcast = false;
  std::string connectionType;         // "ESS" or "IBSS"
  std::string connectionMode;         // "auto" or "manual"
  bool autoSwitch = false;
  std::string authentication;         // "open", "shared", "WPA", "WPAPSK", "WPA2", "WPA2PSK"
  std::string encryption;             // "none", "WEP", "TKIP", "AES"
  bool useOneX = false;
  std::optional<SharedKey> sharedKey;
  std::optional<int> keyIndex;        // WEP only, 0 to 3
  std::string pmkCacheMode;           // "enabled" or "disabled"; empty when absent
  std::string preAuthMode;            // "enabled" or "disabled"; empty when absent
  bool fipsMode = false;              // authEncryption's v2 FIPSMode
  std::optional<OneXSettings> oneX;
};

// The outcome of parsing one document: ERROR_SUCCESS with the profile, or ERROR_BAD_PROFILE
// with the WLAN_REASON_CODE that says why (sim/wlanprofiles/WlanReason.h).
struct ProfileParse {
  DWORD error = 0;
  DWORD reason = 0;
  std::optional<ParsedProfile> profile;
};

}  // namespace sim

// Documents exactly as the program's profile and EAP writers produce them (no white space
// between tags, empty elements left out of the profile, every EAP element written), so the
// tests judge the bytes the service will really be handed.
#pragma once

#include <string>

namespace wlanprofiles_test {

struct WriterProfile {
  std::string ssid = "HomeNet";  // raw SSID bytes
  bool adhoc = false;
  std::string authentication = "open";
  std::string encryption = "none";
  bool useOneX = false;
  std::string keyType;       // empty: no keyType element
  std::string keyProtected;  // empty: no protected element
  std::string keyMaterial;   // empty: no keyMaterial element
  std::string keyIndex;      // empty: no keyIndex element
  std::string oneXContent;   // empty: no OneX element
};

// The profile document the writer builds for shape.
std::string profileXml(const WriterProfile& shape);

// The writer's escaping of SSIDs, identities and keys.
std::string escapeXmlText(const std::string& text);

struct WriterEap {
  bool serverValidation = false;
  bool smartCard = false;
  std::string serverName = "radius.example.net";
  std::string trustedRootCa = "05a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3";
  std::string identity = "alice";
  std::string tunnelIdentity = "alice@example.net";
  std::string tunnelPassword = "s3cret-pass";
  std::string userCert = "1122334455667788990011223344556677889900";
};

// OneX contents and credential documents of the three EAP builders.
std::string peapMschapConfig(const WriterEap& shape);
std::string peapMschapCredentials(const WriterEap& shape);
std::string peapTlsConfig(const WriterEap& shape);
std::string peapTlsCredentials(const WriterEap& shape);
std::string eapTlsConfig(const WriterEap& shape);
std::string eapTlsCredentials(const WriterEap& shape);

// shape with one occurrence of `from` replaced by `to` (the test fails when it is absent).
std::string replaced(const std::string& text, const std::string& from, const std::string& to);

}  // namespace wlanprofiles_test

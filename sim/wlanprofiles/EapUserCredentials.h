// What the store understood of an EapHostUserCredentials document (the EAP user data of a
// profile). Holds a password: keep it out of logs and messages.
#pragma once

#include <optional>
#include <string>

#include "platform/base/WinTypes.h"

namespace sim {

struct EapUserCredentials {
  DWORD methodType = 0;          // EapMethod/Type: 25 PEAP, 13 EAP-TLS
  DWORD authorId = 0;
  std::string routingIdentity;   // PEAP outer identity (MsPeap:RoutingIdentity)
  DWORD innerMethodType = 0;     // PEAP inner method: 26 or 13; 0 for plain EAP-TLS
  // EAP-MSCHAP v2 (inner of PEAP).
  std::string username;
  std::string password;
  std::string logonDomain;
  // EAP-TLS (alone or inner of PEAP): Username and the user certificate's hash, lower-case
  // hexadecimal without blanks.
  std::string tlsUsername;
  std::string userCertHash;
};

// ERROR_SUCCESS with the credentials, or ERROR_BAD_PROFILE ... see ProfileStore::parseEapUserData.
struct EapUserDataParse {
  DWORD error = 0;
  DWORD reason = 0;
  std::optional<EapUserCredentials> credentials;
};

}  // namespace sim

// Reads an EapHostUserCredentials document (the EapHost user-credentials schema with the user
// properties of PEAP, EAP-MSCHAP v2 and EAP-TLS).
#pragma once

#include <string_view>

#include "sim/wlanprofiles/EapUserCredentials.h"

namespace sim {

class EapUserDataParser {
 public:
  // ERROR_SUCCESS with the credentials, or ERROR_BAD_PROFILE with
  // WLAN_REASON_CODE_INVALID_PROFILE_SCHEMA.
  static EapUserDataParse parse(std::string_view utf8);
};

}  // namespace sim

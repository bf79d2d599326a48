// Reads a WLAN profile document against the published WLAN profile schema (v1 namespace):
// element order, cardinalities, simple types and enumerations, then the service's own rules
// (name, SSID, ad hoc restrictions, security; see SecurityRules). The OneX part is read by
// OneXParser.
#pragma once

#include <string_view>

#include "sim/wlanprofiles/ParsedProfile.h"

namespace sim {

class ProfileParser {
 public:
  static ProfileParse parse(std::string_view utf8);
};

}  // namespace sim

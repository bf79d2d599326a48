// Whether a profile's server validation (PEAP's or EAP-TLS's) accepts the network's
// authentication server: its certificate must chain to a root the profile trusts (any root
// of the machine when the profile names none) and carry one of the profile's server names.
// The server's certificate is issued by the machine's root authority, the one seeded into
// the users' "ROOT" stores, unless the scenario says an unknown authority issued it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/wlanprofiles/ParsedProfile.h"
#include "sim/world/AccessPoint.h"

namespace sim {

class ServerValidation {
 public:
  // True when the profile does not validate the server, or the server passes.
  static bool accepts(const ApSecurity& server, const EapConfig& eap);
  static bool accepts(const ApSecurity& server, const EapServerValidation& validation,
                      const std::vector<std::string>& machineRoots);
  // Lower-case SHA-1 hex of the machine root authority in each user's "ROOT" store.
  static std::vector<std::string> machineRootHashes();
  // One of the ";"-separated names is the server's name, or a domain the name ends in.
  static bool nameMatches(const std::string& names, const std::string& serverName);
};

}  // namespace sim

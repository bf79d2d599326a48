// Decides a connect attempt: which access point in range matches the request (SSID, BSS type,
// desired BSSIDs; a hidden network only for a non-broadcast profile or a hidden-network
// connect), whether the profile's security fits what the AP offers, and whether its key or
// credentials open it.
#pragma once

#include <optional>
#include <vector>

#include "sim/wlan/ConnectPlan.h"
#include "sim/wlan/WlanRecords.h"
#include "sim/wlanprofiles/EapUserCredentials.h"
#include "sim/wlanprofiles/ParsedProfile.h"

namespace sim {

class ConnectPlanner {
 public:
  // profile: the profile the attempt uses, or null for a discovery connect without one.
  static ConnectPlan plan(const ParsedProfile* profile,
                          const std::optional<EapUserCredentials>& credentials,
                          const WlanConnectRequest& request, const std::vector<AccessPoint>& inRange);

  // Whether a profile's authentication and encryption are what the AP runs.
  static bool compatible(const ParsedProfile& profile, const AccessPoint& ap);
  // The association's authentication and cipher algorithms for a profile.
  static void securityAttributes(const ParsedProfile& profile, ConnectPlan& plan);
};

}  // namespace sim

// The published rules on a profile's security: which authentication/encryption pairs an
// infrastructure (ESS) or ad hoc (IBSS) profile may carry and whether each needs, allows or
// forbids 802.1X; and the shape of the shared key each pair takes.
#pragma once

#include "platform/base/WinTypes.h"
#include "sim/wlanprofiles/ParsedProfile.h"

namespace sim {

class SecurityRules {
 public:
  // WLAN_REASON_CODE_SUCCESS, or the reason the security of the (schema-valid) profile is
  // refused. oneXPresent: the document had a OneX element. Drops a keyIndex that does not
  // apply (it only means something for WEP) and supplies WEP's default index 0.
  static DWORD check(ParsedProfile& profile, bool oneXPresent);
};

}  // namespace sim

// Reads MSM/security/OneX against the published OneX schema (v1) and the EapHost
// configuration inside its EAPConfig (EapConfigParser).
#pragma once

#include "platform/base/WinTypes.h"
#include "sim/wlanprofiles/ParsedProfile.h"

struct _xmlNode;

namespace sim {

class OneXParser {
 public:
  // WLAN_REASON_CODE_SUCCESS with out filled, or the reason the OneX element is refused.
  static DWORD parse(const _xmlNode* oneX, OneXSettings& out);
};

}  // namespace sim

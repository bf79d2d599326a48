// Reads an EapHostConfig element (the EapHost configuration schema, with the connection
// properties of PEAP, EAP-MSCHAP v2 and EAP-TLS inside it). Methods other than PEAP and
// EAP-TLS are not installed on this machine and are refused.
#pragma once

#include "platform/base/WinTypes.h"
#include "sim/wlanprofiles/ParsedProfile.h"

struct _xmlNode;

namespace sim {

class EapConfigParser {
 public:
  static constexpr DWORD kPeap = 25;
  static constexpr DWORD kEapTls = 13;
  static constexpr DWORD kMsChapV2 = 26;

  // WLAN_REASON_CODE_SUCCESS with out filled, or the reason the configuration is refused.
  static DWORD parse(const _xmlNode* eapHostConfig, EapConfig& out);
};

}  // namespace sim

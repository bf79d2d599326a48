// What a connect attempt will come to, decided when WlanConnect is accepted: the access point
// it goes to, the security the association will carry, and how it ends.
#pragma once

#include <optional>

#include "platform/base/WinTypes.h"
#include "sim/world/AccessPoint.h"

namespace sim {

struct ConnectPlan {
  enum class Outcome {
    Connect,        // associates, authenticates and connects
    FormAdhoc,      // no cell of that name: the station starts one
    NoAssociation,  // fails before associating (nothing in range, incompatible security)
    KeyFailure,     // associates, then the key or the credentials are refused
  };
  Outcome outcome = Outcome::NoAssociation;
  DWORD reason = 0;
  std::optional<AccessPoint> ap;
  Bytes ssid;
  int bssType = 1;
  bool securityEnabled = false;
  bool oneX = false;
  DWORD authAlgorithm = 1;
  DWORD cipherAlgorithm = 0;
};

}  // namespace sim

// Client handles of the Native Wifi API: the service's session numbers dressed as HANDLEs in
// a range of their own, so a handle of another kind (or garbage) never names a session.
#pragma once

#include <cstdint>

#include "platform/base/WinTypes.h"

namespace plat {

class WlanHandles {
 public:
  static HANDLE toHandle(std::uint32_t session);
  // 0 when the handle is not one of ours.
  static std::uint32_t toSession(HANDLE h);
};

}  // namespace plat

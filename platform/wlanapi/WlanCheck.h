// The argument checks every Native Wifi function starts with: a null client handle or a
// non-null reserved pointer is ERROR_INVALID_PARAMETER, a handle that names no session
// ERROR_INVALID_HANDLE.
#pragma once

#include <cstdint>

#include "platform/wlanapi/WlanApi.h"

namespace plat {

class WlanCheck {
 public:
  // ERROR_SUCCESS with the session, or the error to return.
  static DWORD session(HANDLE client, const void* reserved, std::uint32_t* session);
  // The same plus a required interface GUID.
  static DWORD sessionAndInterface(HANDLE client, const GUID* iface, const void* reserved,
                                   std::uint32_t* session);
};

}  // namespace plat

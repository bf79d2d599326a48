/*
 * Checks the arguments API calls share and turns the client handle into a session number; a caller
 * goes on only after ERROR_SUCCESS.
 */
#include "platform/wlanapi/WlanCheck.h"

#include "platform/wlanapi/WlanHandles.h"

namespace plat {

DWORD WlanCheck::session(HANDLE client, const void* reserved, std::uint32_t* session) {
  if (!client || reserved) return ERROR_INVALID_PARAMETER;
  *session = WlanHandles::toSession(client);
  // toSession answers 0 for a foreign handle, and that 0 is left in *session.
  return *session ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

DWORD WlanCheck::sessionAndInterface(HANDLE client, const GUID* iface, const void* reserved,
                                     std::uint32_t* session) {
  if (!iface) return ERROR_INVALID_PARAMETER;
  return WlanCheck::session(client, reserved, session);
}

}  // namespace plat

// Sessions, interfaces, notifications and memory of the Native Wifi API.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/wlanapi/NotificationPacker.h"
#include "platform/wlanapi/WlanApi.h"
#include "platform/wlanapi/WlanCheck.h"
#include "platform/wlanapi/WlanHandles.h"
#include "platform/wlanapi/WlanMemory.h"
#include "platform/wlanapi/WlanText.h"
#include "sim/wlan/WlanService.h"

using plat::WlanCheck;
using plat::WlanMemory;

// Opens a session with the service and turns its number into the opaque handle the client holds.
// Every other call that takes a handle turns it back through WlanCheck.
DWORD WINAPI WlanOpenHandle(DWORD dwClientVersion, PVOID pReserved, PDWORD pdwNegotiatedVersion,
                            PHANDLE phClientHandle) {
  if (pReserved || !pdwNegotiatedVersion || !phClientHandle) return ERROR_INVALID_PARAMETER;
  std::uint32_t session = 0;
  DWORD negotiated = 0;
  // The results go into locals first, so a refused version leaves both of the caller's outputs
  // unchanged.
  DWORD e = sim::WlanService::get().open(dwClientVersion, &negotiated, &session);
  if (e) return e;
  *pdwNegotiatedVersion = negotiated;
  *phClientHandle = plat::WlanHandles::toHandle(session);
  return ERROR_SUCCESS;
}

// Needs only a session, not an interface. The service's own result is returned, so a failure to
// close reaches the client.
DWORD WINAPI WlanCloseHandle(HANDLE hClientHandle, PVOID pReserved) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::session(hClientHandle, pReserved, &session)) return e;
  return sim::WlanService::get().close(session);
}

// The usual starting point for a client, since the GUIDs returned here are what the per-interface
// functions expect.
DWORD WINAPI WlanEnumInterfaces(HANDLE hClientHandle, PVOID pReserved, PWLAN_INTERFACE_INFO_LIST* ppInterfaceList) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::session(hClientHandle, pReserved, &session)) return e;
  if (!ppInterfaceList) return ERROR_INVALID_PARAMETER;
  std::vector<sim::WlanInterfaceRecord> list;
  if (DWORD e = sim::WlanService::get().enumInterfaces(session, &list)) return e;
  // One entry is the minimum size, as the structure declares a one-element array; without adapters
  // the client still gets a block, with a count of 0.
  std::size_t bytes = offsetof(WLAN_INTERFACE_INFO_LIST, InterfaceInfo) +
                      std::max<std::size_t>(list.size(), 1) * sizeof(WLAN_INTERFACE_INFO);
  auto* out = static_cast<WLAN_INTERFACE_INFO_LIST*>(WlanMemory::get().allocate(bytes));
  if (!out) return ERROR_NOT_ENOUGH_MEMORY;
  out->dwNumberOfItems = static_cast<DWORD>(list.size());
  // The index is a cursor for the client's own use, and it starts at the first interface.
  out->dwIndex = 0;
  for (std::size_t n = 0; n < list.size(); ++n) {
    WLAN_INTERFACE_INFO& info = out->InterfaceInfo[n];
    info.InterfaceGuid = list[n].guid;
    plat::WlanText::copy(info.strInterfaceDescription, WLAN_MAX_NAME_LENGTH, list[n].description);
    info.isState = static_cast<WLAN_INTERFACE_STATE>(list[n].state);
  }
  *ppInterfaceList = out;
  return ERROR_SUCCESS;
}

// Copies the adapter's limits and PHY types into a fixed-size structure, so unlike the lists its
// size does not depend on the record.
DWORD WINAPI WlanGetInterfaceCapability(HANDLE hClientHandle, const GUID* pInterfaceGuid, PVOID pReserved,
                                        PWLAN_INTERFACE_CAPABILITY* ppCapability) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  if (!ppCapability) return ERROR_INVALID_PARAMETER;
  sim::WlanCapabilityRecord cap;
  if (DWORD e = sim::WlanService::get().capability(session, *pInterfaceGuid, &cap)) return e;
  auto* out = static_cast<WLAN_INTERFACE_CAPABILITY*>(WlanMemory::get().allocate(sizeof(WLAN_INTERFACE_CAPABILITY)));
  if (!out) return ERROR_NOT_ENOUGH_MEMORY;
  out->interfaceType = wlan_interface_type_native_802_11;
  out->bDot11DSupported = cap.dot11dSupported ? TRUE : FALSE;
  out->dwMaxDesiredSsidListSize = cap.maxDesiredSsidListSize;
  out->dwMaxDesiredBssidListSize = cap.maxDesiredBssidListSize;
  // The destination array has a fixed number of slots. Further types are dropped, and the reported
  // count is the shortened one; this structure has no flag to say that more exist.
  std::size_t n = std::min<std::size_t>(cap.phyTypes.size(), WLAN_MAX_PHY_TYPE_NUMBER);
  out->dwNumberOfSupportedPhys = static_cast<DWORD>(n);
  for (std::size_t i = 0; i < n; ++i) out->dot11PhyTypes[i] = static_cast<DOT11_PHY_TYPE>(cap.phyTypes[i]);
  *ppCapability = out;
  return ERROR_SUCCESS;
}

// Replaces the client's raw callback with a sink that the service can call with its own event
// type. Registering and unregistering are the same call: a source of NONE hands over an empty
// sink.
DWORD WINAPI WlanRegisterNotification(HANDLE hClientHandle, DWORD dwNotifSource, BOOL bIgnoreDuplicate,
                                      WLAN_NOTIFICATION_CALLBACK funcCallback, PVOID pCallbackContext,
                                      PVOID pReserved, PDWORD pdwPrevNotifSource) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::session(hClientHandle, pReserved, &session)) return e;
  // A callback is required only when something is to be delivered; with NONE it may be null, and
  // one that is passed is ignored.
  if (dwNotifSource != WLAN_NOTIFICATION_SOURCE_NONE && !funcCallback) return ERROR_INVALID_PARAMETER;
  // Rejects bits outside the known sources, so a mix of valid and unknown bits fails as a whole.
  if (dwNotifSource & ~DWORD{WLAN_NOTIFICATION_SOURCE_ALL}) return ERROR_INVALID_PARAMETER;
  sim::ClientSessions::Sink sink;
  if (dwNotifSource != WLAN_NOTIFICATION_SOURCE_NONE) {
    // The function and context pointers are captured by value, so the lambda can outlive this
    // call. What the context points to is not copied: the client must keep it alive for as long as
    // events may be delivered.
    sink = [funcCallback, pCallbackContext](const sim::WlanEvent& event) {
      plat::NotificationPacker::deliver(event, funcCallback, pCallbackContext);
    };
  }
  return sim::WlanService::get().registerNotifications(session, dwNotifSource, bIgnoreDuplicate != FALSE,
                                                       std::move(sink), pdwPrevNotifSource);
}

// Uses the same allocator as the lists and values returned by the query functions, so one
// WlanFreeMemory serves both kinds of block.
PVOID WINAPI WlanAllocateMemory(DWORD dwMemorySize) { return WlanMemory::get().allocate(dwMemorySize); }

void WINAPI WlanFreeMemory(PVOID pMemory) {
  // Null is accepted and ignored, so a client can free an output pointer it initialised to null
  // even if the call that should have filled it failed.
  if (pMemory) WlanMemory::get().release(pMemory);
}

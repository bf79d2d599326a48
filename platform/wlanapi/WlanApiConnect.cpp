// WlanConnect and WlanDisconnect. The parameter checks are the documented ones: a request
// the service could not even start is refused here with ERROR_INVALID_PARAMETER, and
// everything that depends on the air or the profile comes later as notifications.
#include <cstring>

#include "platform/wlanapi/WlanApi.h"
#include "platform/wlanapi/WlanCheck.h"
#include "platform/wlanapi/WlanText.h"
#include "sim/wlan/WlanService.h"

namespace {

constexpr DWORD kKnownFlags = WLAN_CONNECTION_HIDDEN_NETWORK | WLAN_CONNECTION_ADHOC_JOIN_ONLY |
                              WLAN_CONNECTION_IGNORE_PRIVACY_BIT | WLAN_CONNECTION_EAPOL_PASSTHROUGH;
// The adapter's desired-BSSID list holds this many entries (its capability says so).
constexpr ULONG kMaxDesiredBssids = 8;
// A temporary profile is a whole document; this bounds the walk for its terminator.
constexpr std::size_t kMaxProfileXml = 1u << 20;

DWORD readBssidList(const DOT11_BSSID_LIST& list, std::vector<sim::MacAddress>& out) {
  if (list.Header.Type != NDIS_OBJECT_TYPE_DEFAULT || list.Header.Revision != DOT11_BSSID_LIST_REVISION_1 ||
      list.Header.Size < sizeof(DOT11_BSSID_LIST)) {
    return ERROR_INVALID_PARAMETER;
  }
  if (list.uNumOfEntries > list.uTotalNumOfEntries || list.uNumOfEntries > kMaxDesiredBssids) {
    return ERROR_INVALID_PARAMETER;
  }
  for (ULONG i = 0; i < list.uNumOfEntries; ++i) {
    sim::MacAddress mac;
    std::memcpy(mac.data(), list.BSSIDs[i], 6);
    out.push_back(mac);
  }
  return ERROR_SUCCESS;
}

}  // namespace

DWORD WINAPI WlanConnect(HANDLE hClientHandle, const GUID* pInterfaceGuid,
                         const WLAN_CONNECTION_PARAMETERS* pConnectionParameters, PVOID pReserved) {
  std::uint32_t session = 0;
  if (DWORD e = plat::WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  if (!pConnectionParameters) return ERROR_INVALID_PARAMETER;
  const WLAN_CONNECTION_PARAMETERS& p = *pConnectionParameters;
  if (p.dwFlags & ~kKnownFlags) return ERROR_INVALID_PARAMETER;
  if (p.dot11BssType < dot11_BSS_type_infrastructure || p.dot11BssType > dot11_BSS_type_any) {
    return ERROR_INVALID_PARAMETER;
  }
  sim::WlanConnectRequest r;
  r.mode = p.wlanConnectionMode;
  r.bssType = p.dot11BssType;
  r.flags = p.dwFlags;
  switch (p.wlanConnectionMode) {
    case wlan_connection_mode_profile: {
      auto name = plat::WlanText::bounded(p.strProfile, WLAN_MAX_NAME_LENGTH - 1);
      if (!name || name->empty()) return ERROR_INVALID_PARAMETER;
      r.profile = *name;
      break;
    }
    case wlan_connection_mode_temporary_profile: {
      auto xml = plat::WlanText::bounded(p.strProfile, kMaxProfileXml);
      if (!xml || xml->empty()) return ERROR_INVALID_PARAMETER;
      r.profile = *xml;
      break;
    }
    case wlan_connection_mode_discovery_secure:
    case wlan_connection_mode_discovery_unsecure:
      // The network is named by its SSID and type alone; any profile text is not used.
      if (!p.pDot11Ssid || p.dot11BssType == dot11_BSS_type_any) return ERROR_INVALID_PARAMETER;
      break;
    default:
      return ERROR_INVALID_PARAMETER;
  }
  if (p.pDot11Ssid) {
    auto ssid = plat::WlanText::ssid(*p.pDot11Ssid);
    if (!ssid || ssid->empty()) return ERROR_INVALID_PARAMETER;
    r.ssid = std::move(ssid);
  }
  if (p.pDesiredBssidList) {
    if (DWORD e = readBssidList(*p.pDesiredBssidList, r.bssids)) return e;
  }
  return sim::WlanService::get().connect(session, *pInterfaceGuid, r);
}

DWORD WINAPI WlanDisconnect(HANDLE hClientHandle, const GUID* pInterfaceGuid, PVOID pReserved) {
  std::uint32_t session = 0;
  if (DWORD e = plat::WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  return sim::WlanService::get().disconnect(session, *pInterfaceGuid);
}

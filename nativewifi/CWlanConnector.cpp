/*
 * Connects the adapter in one of two ways, by a profile stored beforehand or in discovery mode
 * against a BSSID list, and funnels both into a single WlanConnect call. The profile writer picks
 * the way through useBssidList; on the profile path the document must be stored before user data
 * is attached, the profile is moved up and the connect names it. The client handle and the
 * interface are borrowed through pointers and read anew at each call, so both must outlive the
 * object. Errors are returned, and a refused connect is also posted to the owner window.
 */
#include "nativewifi/CWlanConnector.h"

#include <memory>

#include "controller/ControllerIds.h"
#include "controller/StationConfig.h"

// The writer and the store belong to this object and go in the destructor; the store gets the same
// borrowed pointers, so a handle value replaced behind clientHandle reaches both.
CWlanConnector::CWlanConnector(HANDLE* clientHandle, WLAN_INTERFACE_INFO* interfaceInfo, HWND owner, int scope)
    : m_hOwner(owner), m_phClient(clientHandle), m_pInterface(interfaceInfo),
      m_pXmlWriter(new CProfileXmlWriter), m_pProfileStore(new CWlanProfileStore(clientHandle, interfaceInfo, scope)),
      m_nScope(scope) {}

CWlanConnector::~CWlanConnector() {
  delete m_pXmlWriter;
  delete m_pProfileStore;
}

DWORD CWlanConnector::ApplyProfile(const StationConfig* config, BOOL adhocJoinOnly, const BYTE* agedBssList) {
  DOT11_BSSID_LIST bssidList = {};
  bssidList.Header = {NDIS_OBJECT_TYPE_DEFAULT, DOT11_BSSID_LIST_REVISION_1, sizeof(DOT11_BSSID_LIST)};
  CProfileXmlWriter::MakeBssidList(&bssidList, config->Bssid);

  // Large enough that they live on the heap; wiped before they go (the key is in them).
  auto profileXml = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileXmlChars);
  auto eapUserXml = std::make_unique<WCHAR[]>(CProfileXmlWriter::kEapUserXmlChars);
  WCHAR profileName[CProfileXmlWriter::kProfileNameChars] = {};
  WCHAR nameText[CProfileXmlWriter::kProfileNameChars] = {};
  DWORD bssType = dot11_BSS_type_infrastructure;
  ULONG useBssidList = 0;
  ULONG secured = 0;
  const BOOL written = m_pXmlWriter->BuildProfile(profileName, nameText, config, &bssType, profileXml.get(),
                                                  eapUserXml.get(), &useBssidList, &secured, agedBssList);

  DWORD result = ERROR_SUCCESS;
  // Zero selects the stored profile. In the other case nothing is stored and the service is given
  // the SSID and the BSSID list instead.
  if (useBssidList == 0) {
    DWORD reason = 0;
    if (!written || m_pProfileStore->SetProfile(profileXml.get(), &reason) == ERROR_BAD_PROFILE) {
      // The service takes no such profile, now or on any retry; connecting by this name would
      // only find an older profile of the same name.
      result = ERROR_BAD_PROFILE;
    } else {
      // User data attaches to a profile that already exists, hence after SetProfile. Smart card
      // configurations skip it.
      if (config->Use8021X != 0 && config->UseSmartCard == 0) {
        WlanSetProfileEapXmlUserData(*m_phClient, &m_pInterface->InterfaceGuid, profileName, 0, eapUserXml.get(),
                                     NULL);
      }
      m_pProfileStore->SetProfilePosition(profileName, 0);
      result = Connect(profileName, profileXml.get(), static_cast<DOT11_BSS_TYPE>(bssType), config->Ssid,
                       wlan_connection_mode_profile, bssidList, FALSE, FALSE, adhocJoinOnly);
    }
  } else {
    result = Connect(profileName, NULL, static_cast<DOT11_BSS_TYPE>(bssType), config->Ssid,
                     secured ? wlan_connection_mode_discovery_secure : wlan_connection_mode_discovery_unsecure,
                     bssidList, static_cast<BOOL>(useBssidList), FALSE, adhocJoinOnly);
  }

  // Plain writes to memory about to be freed may be optimised away; volatile keeps them. Both
  // paths above must fall through to here, so an early return would leave the key in the heap.
  volatile WCHAR* wipe = profileXml.get();
  for (std::size_t i = 0; i < CProfileXmlWriter::kProfileXmlChars; ++i) wipe[i] = 0;
  wipe = eapUserXml.get();
  for (std::size_t i = 0; i < CProfileXmlWriter::kEapUserXmlChars; ++i) wipe[i] = 0;
  return result;
}

DWORD CWlanConnector::Connect(LPCWSTR profileName, LPCWSTR profileXml, DOT11_BSS_TYPE bssType, NDIS_802_11_SSID ssid,
                              WLAN_CONNECTION_MODE mode, DOT11_BSSID_LIST bssidList, BOOL useBssidList,
                              BOOL hiddenNetwork, BOOL adhocJoinOnly) {
  WLAN_CONNECTION_PARAMETERS parameters = {};
  DOT11_SSID dot11Ssid = {};
  parameters.dot11BssType = bssType;
  parameters.dwFlags = adhocJoinOnly ? WLAN_CONNECTION_ADHOC_JOIN_ONLY : 0;
  // Only the exact value 1 passes the list on. The pointer refers to this call's own by-value
  // copy, which lives until WlanConnect has returned.
  parameters.pDesiredBssidList = useBssidList == 1 ? &bssidList : NULL;
  switch (mode) {
    case wlan_connection_mode_profile:
      parameters.wlanConnectionMode = wlan_connection_mode_profile;
      parameters.strProfile = profileName;
      break;
    case wlan_connection_mode_temporary_profile:
      parameters.wlanConnectionMode = wlan_connection_mode_temporary_profile;
      parameters.strProfile = profileXml;
      break;
    default:
      parameters.wlanConnectionMode =
          mode == wlan_connection_mode_discovery_unsecure ? mode : wlan_connection_mode_discovery_secure;
      parameters.strProfile = L"";
      // Clamped to the 32 bytes ucSSID holds: a claimed length of 40 copies 32. dot11Ssid is
      // declared outside the switch because parameters keeps a pointer to it.
      dot11Ssid.uSSIDLength = std::min<ULONG>(ssid.SsidLength, DOT11_SSID_MAX_LENGTH);
      std::memcpy(dot11Ssid.ucSSID, ssid.Ssid, dot11Ssid.uSSIDLength);
      parameters.pDot11Ssid = &dot11Ssid;
      if (mode == wlan_connection_mode_discovery_unsecure && hiddenNetwork == 1) {
        parameters.dwFlags = WLAN_CONNECTION_HIDDEN_NETWORK;
      }
      break;
  }
  // Success means only that the service accepted the request; whether the connection comes up is
  // told later by notifications.
  DWORD e = WlanConnect(*m_phClient, &m_pInterface->InterfaceGuid, &parameters, NULL);
  if (e != ERROR_SUCCESS) PostMessage(m_hOwner, WMU_CONNECT_FAILED, 0, 0);
  return e;
}

DWORD CWlanConnector::EditProfile(HWND, LPCWSTR, DOT11_BSS_TYPE, HANDLE) { return ERROR_NOT_SUPPORTED; }

// Turns a station configuration into a stored Native Wifi profile and a connect request.
// A connect the service refuses reaches the controller as WMU_CONNECT_FAILED, which re-applies
// the configuration a little later; a profile that can never be stored is reported to the
// caller instead, since re-applying it would fail the same way for ever.
#pragma once

#include "nativewifi/CWlanProfileStore.h"
#include "platform/Platform.h"
#include "platform/wlanapi/WlanApi.h"
#include "profiles/xml/CProfileXmlWriter.h"

struct StationConfig;

class CWlanConnector {
 public:
  CWlanConnector(HANDLE* clientHandle, WLAN_INTERFACE_INFO* interfaceInfo, HWND owner, int scope);
  ~CWlanConnector();
  CWlanConnector(const CWlanConnector&) = delete;
  CWlanConnector& operator=(const CWlanConnector&) = delete;

  // Stores the configuration's profile (with its EAP user data) on top of the list and
  // connects with it, or, for a connection by BSSID, connects in discovery mode. Returns the
  // error of the connect; ERROR_BAD_PROFILE, with nothing stored and no connect, when the
  // profile cannot be written or the service refuses it. agedBssList feeds a configuration
  // without SSID (see CProfileXmlWriter).
  DWORD ApplyProfile(const StationConfig* config, BOOL adhocJoinOnly, const BYTE* agedBssList = NULL);

  // The one WlanConnect of the program. mode 0 profile (by name), 1 temporary profile (the
  // XML), 3 discovery unsecure (hidden network honoured), anything else discovery secure.
  DWORD Connect(LPCWSTR profileName, LPCWSTR profileXml, DOT11_BSS_TYPE bssType, NDIS_802_11_SSID ssid,
                WLAN_CONNECTION_MODE mode, DOT11_BSSID_LIST bssidList, BOOL useBssidList, BOOL hiddenNetwork,
                BOOL adhocJoinOnly);

  // The system's own profile editor is not part of this platform: reports failure without
  // opening anything.
  DWORD EditProfile(HWND owner, LPCWSTR profileName, DOT11_BSS_TYPE bssType, HANDLE clientHandle);

  CWlanProfileStore* ProfileStore() { return m_pProfileStore; }

 private:
  HWND m_hOwner;
  HANDLE* m_phClient;
  WLAN_INTERFACE_INFO* m_pInterface;
  CProfileXmlWriter* m_pXmlWriter;
  CWlanProfileStore* m_pProfileStore;
  int m_nScope;
};

// The program's single door to the Native Wifi service: the client handle, the adapter's
// interface, the companions that listen for notifications, store profiles and connect, and
// the small queries and settings the controller and the pages use. UI thread only.
#pragma once

#include "platform/Platform.h"
#include "platform/wlanapi/WlanApi.h"

struct StationConfig;
class CWlanConnector;
class CDot11Oid;
class CWlanNotifySink;
class CProfileXmlWriter;
class CWlanProfileStore;

class CNativeWifi {
 public:
  CNativeWifi();
  ~CNativeWifi();
  CNativeWifi(const CNativeWifi&) = delete;
  CNativeWifi& operator=(const CNativeWifi&) = delete;

  // Finds the interface whose description is adapterName and creates the companions;
  // notifications and connect failures go to owner. The error of the interface enumeration.
  DWORD Init(LPCSTR adapterName, HWND owner, int profileScope);
  DWORD FindInterface(LPCSTR adapterName);
  void ReopenHandle();
  void Close();
  BOOL IsInterfaceFound() const { return m_bInterfaceFound; }

  // TRUE when the state was read; *connected tells whether the interface is connected.
  BOOL IsConnected(BOOL* connected);
  // TRUE when read; the out-values are zeroed first.
  BOOL GetCurrentSsid(NDIS_802_11_SSID* ssid);
  BOOL GetCurrentBssid(BYTE bssid[6]);
  // The current connection's attributes in one read, for a caller that takes several of them
  // at once (a tick asks the service once, and every field comes from the same moment); the
  // service's error code. SsidOf and BssidOf take the fields as the getters above give them.
  DWORD QueryConnection(WLAN_CONNECTION_ATTRIBUTES* out);
  static void SsidOf(const WLAN_CONNECTION_ATTRIBUTES& connection, NDIS_802_11_SSID* ssid);
  static void BssidOf(const WLAN_CONNECTION_ATTRIBUTES& connection, BYTE bssid[6]);

  // Attributes of the current connection; each returns the service's error code.
  DWORD GetAuthAlgorithm(int* algorithm);
  DWORD GetCipherAlgorithm(int* algorithm);
  DWORD IsOneXEnabled(BOOL* enabled);
  DWORD GetConnectionBssType(int* bssType);
  DWORD GetConnectionMode(int* mode);
  DWORD GetConnectionProfileName(WCHAR name[WLAN_MAX_NAME_LENGTH]);
  DWORD GetPhyInfo(int* phyType, ULONG* phyIndex);
  // Infrastructure 1, independent 0, any other 2.
  DWORD GetInterfaceBssType(int* bssType);
  DWORD GetChannel(ULONG* channel);
  DWORD GetRssi(LONG* rssi);

  // TRUE when the radio state was read. The first PHY whose state decides gives the values;
  // software off with hardware on, when none decides.
  BOOL GetRadioState(BOOL* softwareOn, BOOL* hardwareOn);
  DWORD QueryRadioState(BOOL* softwareOn, BOOL* hardwareOn);
  DWORD SetRadio(BOOL on);
  DWORD Disconnect();
  // Starts a scan; the result arrives as a notification. TRUE when the service took it.
  BOOL Scan();
  DWORD IsABandSupported(BOOL* supported);
  // The interface offers the OFDM PHY (5 GHz). Blocks one to five seconds.
  BOOL QueryABandSupport();
  BOOL IsAdhocWpa2PskSupported();

  // Applies the configuration's radio options and connects with its profile; joins an
  // existing ad hoc cell only when adhocJoinOnly. ERROR_BAD_PROFILE when no profile the
  // service takes can be made of it (reported here, not re-applied).
  DWORD ConnectProfile(BOOL wpsCredentialsActive, const StationConfig* config, BOOL adhocJoinOnly);
  // On the connection-complete notification: the settings held back until then.
  void ApplyPendingSettings();
  void ClearPendingSettings() { m_bPending = 0; }
  BOOL SetPowerMode(DWORD level);
  static DWORD MapPowerSaveMode(int powerMode);
  // The 184-byte vendor statistics record; *total is its first 64-bit counter.
  BOOL QueryDriverStatistics(BYTE counters[184], ULONGLONG* total);
  static BOOL FrequencyToChannel(ULONG frequencyKHz, int* channel);
  DWORD HasMulticastTraffic(BOOL* traffic);
  DWORD SetAutoConfig(BOOL on);
  DWORD GetAutoConfig(BOOL* on);
  DWORD SetBackgroundScan(BOOL on);

  // Rebuilds the scan list block list[size] from the service's available networks and their
  // BSS entries (a BSS listed under several networks appears once). TRUE when the last
  // service call succeeded; the list is zeroed and empty when the networks cannot be read.
  BOOL GetBssList(BYTE* list, SIZE_T size);
  DWORD GetBssListError() const { return m_dwLastBssListError; }
  static ULONG GetHtNetworkType(ULONG centreFrequencyKHz);

  CWlanConnector* Connector() { return m_pConnector; }
  CDot11Oid* Dot11Oid() { return m_pDot11Oid; }
  CWlanProfileStore* ProfileStore() { return m_pProfileStore; }
  HANDLE ClientHandle() const { return m_hClient; }
  const WLAN_INTERFACE_INFO& Interface() const { return m_Interface; }

 private:
  DWORD QueryValue(WLAN_INTF_OPCODE opcode, void* out, DWORD size);
  DWORD QueryValueUpTo(WLAN_INTF_OPCODE opcode, void* out, DWORD size, DWORD* copied);
  DWORD QueryRadioPhys(WLAN_RADIO_STATE* radio, DWORD* phys);
  void DeleteCompanions();

  int m_bPending;
  int m_nPendingInfrastructure;
  ULONG m_uPendingRts;
  ULONG m_uPendingFragmentation;
  int m_nPendingPowerMode;
  HWND m_hOwner;
  HANDLE m_hClient;
  WLAN_INTERFACE_INFO m_Interface;
  CWlanConnector* m_pConnector;
  CDot11Oid* m_pDot11Oid;
  CWlanNotifySink* m_pNotifySink;
  CProfileXmlWriter* m_pXmlWriter;
  CWlanProfileStore* m_pProfileStore;
  int m_nProfileScope;
  BOOL m_bInterfaceFound;
  DWORD m_dwLastBssListError;
};

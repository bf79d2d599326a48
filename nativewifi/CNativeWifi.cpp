/*
 * Ties the program to one wireless adapter through the Native Wifi service, and sends the driver's
 * own requests for what goes past that service. Init opens the service handle, finds the adapter
 * by its description and builds the helper objects, which share this object's handle and interface
 * record. Fixed-size status reads go through QueryValue, which copies the service's answer and
 * frees it. Connecting has two stages: ConnectProfile sends the settings needed beforehand and
 * stores the others, and ApplyPendingSettings later sends the stored ones once. The handle is
 * closed before the helpers are deleted, since a running notification may still use one of them.
 */
#include "nativewifi/CNativeWifi.h"

#include <cstring>
#include <memory>

#include "controller/ChannelTable.h"
#include "controller/ScanLists.h"
#include "controller/StationConfig.h"
#include "driver/DriverTransport.h"
#include "nativewifi/CBssListBuilder.h"
#include "nativewifi/CDot11Oid.h"
#include "nativewifi/CWlanConnector.h"
#include "nativewifi/CWlanNotifySink.h"
#include "nativewifi/CWlanProfileStore.h"
#include "profiles/xml/AnsiConversion.h"
#include "profiles/xml/CProfileXmlWriter.h"

namespace {

// Version 2 asks for the client interface of Windows Vista and later.
constexpr DWORD kClientVersion = 2;
constexpr ULONG kOidNetworkTypeSet = 0xFFF10101;
constexpr ULONG kOidPowerManagement = 0x0E01017B;
constexpr ULONG kOidDriverStatistics = 0xFF0C000B;
constexpr ULONG kDriverStatisticsSize = 184;
constexpr ULONG kPreambleInfrastructure = 2;
constexpr int kSetAttempts = 3;
constexpr int kCapabilityAttempts = 5;
constexpr DWORD kCapabilityRetryMs = 1000;

struct PowerSave {
  int mode;
  DWORD level;
};
// The DOT11 power-saving levels: maximum PSP, fast PSP, maximum level.
constexpr PowerSave kPowerSave[] = {{1, 16}, {2, 8}, {3, 24}};

}  // namespace

CNativeWifi::CNativeWifi()
    : m_bPending(0), m_nPendingInfrastructure(0), m_uPendingRts(0), m_uPendingFragmentation(0),
      m_nPendingPowerMode(0), m_hOwner(NULL), m_hClient(NULL), m_Interface(), m_pConnector(NULL),
      m_pDot11Oid(NULL), m_pNotifySink(NULL), m_pXmlWriter(NULL), m_pProfileStore(NULL), m_nProfileScope(0),
      m_bInterfaceFound(FALSE), m_dwLastBssListError(ERROR_SUCCESS) {}

CNativeWifi::~CNativeWifi() { Close(); }

// Close the handle before calling this: until then the service may still call into the notify
// sink. The pointers are reset, so a second call does nothing.
void CNativeWifi::DeleteCompanions() {
  delete m_pXmlWriter;
  m_pXmlWriter = NULL;
  delete m_pProfileStore;
  m_pProfileStore = NULL;
  delete m_pConnector;
  m_pConnector = NULL;
  delete m_pDot11Oid;
  m_pDot11Oid = NULL;
  delete m_pNotifySink;
  m_pNotifySink = NULL;
}

// When the open fails, m_hClient stays NULL and nothing is returned; FindInterface then gets the
// error from the enumeration made with that handle. Closing the old handle also ends its
// notification registration.
void CNativeWifi::ReopenHandle() {
  if (m_hClient != NULL) {
    WlanCloseHandle(m_hClient, NULL);
    m_hClient = NULL;
  }
  DWORD negotiated = 0;
  HANDLE handle = NULL;
  if (WlanOpenHandle(kClientVersion, NULL, &negotiated, &handle) == ERROR_SUCCESS) m_hClient = handle;
}

DWORD CNativeWifi::FindInterface(LPCSTR adapterName) {
  ReopenHandle();
  PWLAN_INTERFACE_INFO_LIST list = NULL;
  DWORD e = WlanEnumInterfaces(m_hClient, NULL, &list);
  if (e != ERROR_SUCCESS) return e;
  for (DWORD i = 0; i < list->dwNumberOfItems; ++i) {
    const WLAN_INTERFACE_INFO& info = list->InterfaceInfo[i];
    // The service gives wide text and the caller an ANSI name, so the description is converted
    // before the comparison. The length search stops at 255 characters, in case the field has no
    // terminator. The match is whole and case-sensitive, and the first adapter that fits is taken.
    const std::string description = WideToAnsiText(std::wstring_view(
        info.strInterfaceDescription, wcsnlen(info.strInterfaceDescription, WLAN_MAX_NAME_LENGTH - 1)));
    if (description == adapterName) {
      m_Interface = info;
      break;
    }
  }
  WlanFreeMemory(list);
  return e;
}

// Can be called again to change the adapter. FindInterface runs before the helpers are built,
// because they receive the addresses of m_hClient and m_Interface and both should be filled in by
// then. The helpers are created even when the search fails, and they must not outlive this object.
DWORD CNativeWifi::Init(LPCSTR adapterName, HWND owner, int profileScope) {
  // The old registration goes with the old handle before the sink it calls is deleted.
  if (m_hClient != NULL) {
    WlanCloseHandle(m_hClient, NULL);
    m_hClient = NULL;
  }
  DeleteCompanions();
  const DWORD e = FindInterface(adapterName);
  m_hOwner = owner;
  m_nProfileScope = profileScope;
  m_bInterfaceFound = e == ERROR_SUCCESS;
  m_pConnector = new CWlanConnector(&m_hClient, &m_Interface, owner, profileScope);
  m_pDot11Oid = new CDot11Oid;
  m_pNotifySink = new CWlanNotifySink(&m_hClient, &m_Interface, owner);
  m_pXmlWriter = new CProfileXmlWriter;
  m_pProfileStore = new CWlanProfileStore(&m_hClient, &m_Interface, profileScope);
  return e;
}

// Must not run inside a notification callback: closing the handle waits for callbacks to finish
// and would wait for itself. Calling it twice is harmless, as both the handle and the pointers are
// reset.
void CNativeWifi::Close() {
  if (m_hClient != NULL) {
    WlanCloseHandle(m_hClient, NULL);  // returns once no callback is running
    m_hClient = NULL;
  }
  DeleteCompanions();
  m_bInterfaceFound = FALSE;
}

// For values of a fixed size. An answer shorter than size becomes ERROR_INVALID_DATA, though its
// bytes are already in out; a longer one is cut and accepted. For a 4-byte channel, a 2-byte
// answer fails and an 8-byte one gives its first 4 bytes.
DWORD CNativeWifi::QueryValue(WLAN_INTF_OPCODE opcode, void* out, DWORD size) {
  DWORD copied = 0;
  DWORD e = QueryValueUpTo(opcode, out, size, &copied);
  if (e == ERROR_SUCCESS && copied < size) return ERROR_INVALID_DATA;
  return e;
}

// For answers whose length varies: *copied tells the caller how much of out is filled, and it is 0
// on every failure.
DWORD CNativeWifi::QueryValueUpTo(WLAN_INTF_OPCODE opcode, void* out, DWORD size, DWORD* copied) {
  *copied = 0;
  DWORD dataSize = 0;
  PVOID data = NULL;
  DWORD e = WlanQueryInterface(m_hClient, &m_Interface.InterfaceGuid, opcode, NULL, &dataSize, &data, NULL);
  if (e != ERROR_SUCCESS) return e;
  if (data == NULL) return ERROR_INVALID_DATA;
  *copied = std::min(dataSize, size);
  std::memcpy(out, data, *copied);
  // The service allocates the answer and the caller has to free it, so it is copied out first and
  // released here.
  WlanFreeMemory(data);
  return ERROR_SUCCESS;
}

// The radio state's PHYs, as many as the service's answer really holds.
DWORD CNativeWifi::QueryRadioPhys(WLAN_RADIO_STATE* radio, DWORD* phys) {
  *radio = WLAN_RADIO_STATE{};
  DWORD copied = 0;
  DWORD e = QueryValueUpTo(wlan_intf_opcode_radio_state, radio, sizeof *radio, &copied);
  if (e != ERROR_SUCCESS) return e;
  if (copied < offsetof(WLAN_RADIO_STATE, PhyRadioState)) return ERROR_INVALID_DATA;
  // The count in the answer is not relied on alone. With a 4-byte count and 12 bytes per PHY, an
  // answer of 28 bytes has room for (28 - 4) / 12 = 2 PHYs, even if it claims 5.
  const DWORD room = (copied - offsetof(WLAN_RADIO_STATE, PhyRadioState)) / sizeof(WLAN_PHY_RADIO_STATE);
  *phys = std::min(radio->dwNumberOfPhys, room);
  return ERROR_SUCCESS;
}

// Each getter built on this asks the service anew, so two getters called in a row may describe
// different connections. Take several values from one call when they must belong together.
DWORD CNativeWifi::QueryConnection(WLAN_CONNECTION_ATTRIBUTES* out) {
  return QueryValue(wlan_intf_opcode_current_connection, out, sizeof *out);
}

// The return value says whether the state could be read; the state itself is in *connected, which
// is FALSE when the read fails.
BOOL CNativeWifi::IsConnected(BOOL* connected) {
  *connected = FALSE;
  DWORD state = 0;
  if (QueryValue(wlan_intf_opcode_interface_state, &state, sizeof state) != ERROR_SUCCESS) return FALSE;
  *connected = state == wlan_interface_state_connected;
  return TRUE;
}

// The name is raw bytes without a terminator, so SsidLength is needed to read it. Bytes past the
// length are zero.
void CNativeWifi::SsidOf(const WLAN_CONNECTION_ATTRIBUTES& connection, NDIS_802_11_SSID* ssid) {
  std::memset(ssid, 0, sizeof *ssid);
  ssid->SsidLength = std::min<ULONG>(connection.wlanAssociationAttributes.dot11Ssid.uSSIDLength, 32);
  std::memcpy(ssid->Ssid, connection.wlanAssociationAttributes.dot11Ssid.ucSSID, ssid->SsidLength);
}

void CNativeWifi::BssidOf(const WLAN_CONNECTION_ATTRIBUTES& connection, BYTE bssid[6]) {
  std::memcpy(bssid, connection.wlanAssociationAttributes.dot11Bssid, 6);
}

BOOL CNativeWifi::GetCurrentSsid(NDIS_802_11_SSID* ssid) {
  // Cleared before the query, so a failed call leaves an empty SSID and not an old one.
  std::memset(ssid, 0, sizeof *ssid);
  WLAN_CONNECTION_ATTRIBUTES c;
  if (QueryConnection(&c) != ERROR_SUCCESS) return FALSE;
  SsidOf(c, ssid);
  return TRUE;
}

BOOL CNativeWifi::GetCurrentBssid(BYTE bssid[6]) {
  std::memset(bssid, 0, 6);
  WLAN_CONNECTION_ATTRIBUTES c;
  if (QueryConnection(&c) != ERROR_SUCCESS) return FALSE;
  BssidOf(c, bssid);
  return TRUE;
}

// Unlike the SSID and BSSID getters, this one and those after it leave the output untouched on
// failure, so check the result before using the value.
DWORD CNativeWifi::GetAuthAlgorithm(int* algorithm) {
  WLAN_CONNECTION_ATTRIBUTES c;
  DWORD e = QueryConnection(&c);
  if (e == ERROR_SUCCESS) *algorithm = static_cast<int>(c.wlanSecurityAttributes.dot11AuthAlgorithm);
  return e;
}

DWORD CNativeWifi::GetCipherAlgorithm(int* algorithm) {
  WLAN_CONNECTION_ATTRIBUTES c;
  DWORD e = QueryConnection(&c);
  if (e == ERROR_SUCCESS) *algorithm = static_cast<int>(c.wlanSecurityAttributes.dot11CipherAlgorithm);
  return e;
}

DWORD CNativeWifi::IsOneXEnabled(BOOL* enabled) {
  WLAN_CONNECTION_ATTRIBUTES c;
  DWORD e = QueryConnection(&c);
  if (e == ERROR_SUCCESS) *enabled = c.wlanSecurityAttributes.bOneXEnabled ? TRUE : FALSE;
  return e;
}

DWORD CNativeWifi::GetConnectionBssType(int* bssType) {
  WLAN_CONNECTION_ATTRIBUTES c;
  DWORD e = QueryConnection(&c);
  if (e == ERROR_SUCCESS) *bssType = c.wlanAssociationAttributes.dot11BssType;
  return e;
}

DWORD CNativeWifi::GetConnectionMode(int* mode) {
  WLAN_CONNECTION_ATTRIBUTES c;
  DWORD e = QueryConnection(&c);
  if (e == ERROR_SUCCESS) *mode = c.wlanConnectionMode;
  return e;
}

// Copies the whole fixed field, so name must really hold WLAN_MAX_NAME_LENGTH characters. The last
// one is then forced to zero, which guarantees a terminated string.
DWORD CNativeWifi::GetConnectionProfileName(WCHAR name[WLAN_MAX_NAME_LENGTH]) {
  WLAN_CONNECTION_ATTRIBUTES c;
  DWORD e = QueryConnection(&c);
  if (e == ERROR_SUCCESS) {
    std::memcpy(name, c.strProfileName, sizeof c.strProfileName);
    name[WLAN_MAX_NAME_LENGTH - 1] = 0;
  }
  return e;
}

DWORD CNativeWifi::GetPhyInfo(int* phyType, ULONG* phyIndex) {
  WLAN_CONNECTION_ATTRIBUTES c;
  DWORD e = QueryConnection(&c);
  if (e == ERROR_SUCCESS) {
    *phyType = static_cast<int>(c.wlanAssociationAttributes.dot11PhyType);
    *phyIndex = c.wlanAssociationAttributes.uDot11PhyIndex;
  }
  return e;
}

// Translates to the numbering ConnectProfile uses: 1 for infrastructure, 0 for ad hoc, 2 for
// anything else. GetConnectionBssType returns the service's own number, where ad hoc is 2, so the
// two results cannot be compared.
DWORD CNativeWifi::GetInterfaceBssType(int* bssType) {
  DWORD type = 0;
  DWORD e = QueryValue(wlan_intf_opcode_bss_type, &type, sizeof type);
  if (e == ERROR_SUCCESS) {
    *bssType = type == dot11_BSS_type_infrastructure ? 1 : type == dot11_BSS_type_independent ? 0 : 2;
  }
  return e;
}

DWORD CNativeWifi::GetChannel(ULONG* channel) { return QueryValue(wlan_intf_opcode_channel_number, channel, 4); }
DWORD CNativeWifi::GetRssi(LONG* rssi) { return QueryValue(wlan_intf_opcode_rssi, rssi, 4); }

// The first PHY that gives a clear answer decides for the adapter. A PHY with its software switch
// off and its hardware not off decides nothing, and if all are like that the preset stands:
// software off, hardware on. With PHY 0 switched off in software and PHY 1 on, PHY 1 makes both
// outputs TRUE, provided its hardware is not off.
DWORD CNativeWifi::QueryRadioState(BOOL* softwareOn, BOOL* hardwareOn) {
  *softwareOn = FALSE;
  *hardwareOn = TRUE;
  WLAN_RADIO_STATE radio;
  DWORD phys = 0;
  DWORD e = QueryRadioPhys(&radio, &phys);
  if (e != ERROR_SUCCESS) return e;
  for (DWORD i = 0; i < phys; ++i) {
    const WLAN_PHY_RADIO_STATE& phy = radio.PhyRadioState[i];
    // Tested before the hardware switch, so an unknown software state wins even when the hardware
    // is off too.
    if (phy.dot11SoftwareRadioState == dot11_radio_state_unknown) {
      *softwareOn = TRUE;
      *hardwareOn = FALSE;
      break;
    }
    if (phy.dot11HardwareRadioState == dot11_radio_state_off) {
      *softwareOn = FALSE;
      *hardwareOn = FALSE;
      break;
    }
    if (phy.dot11SoftwareRadioState == dot11_radio_state_on) {
      *softwareOn = TRUE;
      *hardwareOn = TRUE;
      break;
    }
  }
  return ERROR_SUCCESS;
}

BOOL CNativeWifi::GetRadioState(BOOL* softwareOn, BOOL* hardwareOn) {
  return QueryRadioState(softwareOn, hardwareOn) == ERROR_SUCCESS;
}

// The service takes one PHY per call, so each gets its own request. The record is a copy of what
// was read, which keeps its PHY index; only the software switch changes. The return value is that
// of the query.
DWORD CNativeWifi::SetRadio(BOOL on) {
  WLAN_RADIO_STATE radio;
  DWORD phys = 0;
  DWORD e = QueryRadioPhys(&radio, &phys);
  if (e != ERROR_SUCCESS) return e;
  for (DWORD i = 0; i < phys; ++i) {
    WLAN_PHY_RADIO_STATE state = radio.PhyRadioState[i];
    state.dot11SoftwareRadioState = on ? dot11_radio_state_on : dot11_radio_state_off;
    WlanSetInterface(m_hClient, &m_Interface.InterfaceGuid, wlan_intf_opcode_radio_state, sizeof state, &state,
                     NULL);
  }
  return e;
}

DWORD CNativeWifi::Disconnect() { return WlanDisconnect(m_hClient, &m_Interface.InterfaceGuid, NULL); }

// Only starts the scan; TRUE means the service accepted it. Results come later, so a list read
// right afterwards may still be the old one.
BOOL CNativeWifi::Scan() {
  return WlanScan(m_hClient, &m_Interface.InterfaceGuid, NULL, NULL, NULL) == ERROR_SUCCESS;
}

// Blocks the caller for at least a second, because the wait follows a successful attempt too, and
// for five seconds or more when every attempt fails. Only a failed call is repeated; an answer
// without an OFDM PHY is final.
DWORD CNativeWifi::IsABandSupported(BOOL* supported) {
  *supported = FALSE;
  DWORD e = ERROR_SUCCESS;
  for (int attempt = 0; attempt < kCapabilityAttempts; ++attempt) {
    PWLAN_INTERFACE_CAPABILITY capability = NULL;
    e = WlanGetInterfaceCapability(m_hClient, &m_Interface.InterfaceGuid, NULL, &capability);
    // The adapter may still be settling: it is given a second after every attempt.
    Sleep(kCapabilityRetryMs);
    if (e != ERROR_SUCCESS) continue;
    const DWORD n = std::min<DWORD>(capability->dwNumberOfSupportedPhys, WLAN_MAX_PHY_TYPE_NUMBER);
    for (DWORD i = 0; i < n; ++i) {
      if (capability->dot11PhyTypes[i] == dot11_phy_type_ofdm) *supported = TRUE;
    }
    WlanFreeMemory(capability);
    break;
  }
  return e;
}

// FALSE covers both an adapter without the band and a failed query; use IsABandSupported where the
// difference matters.
BOOL CNativeWifi::QueryABandSupport() {
  BOOL supported = FALSE;
  IsABandSupported(&supported);
  return supported;
}

BOOL CNativeWifi::IsAdhocWpa2PskSupported() {
  DWORD dataSize = 0;
  PVOID data = NULL;
  if (WlanQueryInterface(m_hClient, &m_Interface.InterfaceGuid, wlan_intf_opcode_supported_adhoc_auth_cipher_pairs,
                         NULL, &dataSize, &data, NULL) != ERROR_SUCCESS) {
    return FALSE;
  }
  BOOL found = FALSE;
  if (data != NULL && dataSize >= sizeof(DWORD)) {
    const auto* list = static_cast<const WLAN_AUTH_CIPHER_PAIR_LIST*>(data);
    // The size test above keeps this subtraction from wrapping below zero. A pair takes 8 bytes
    // after the 4-byte count, so a 20-byte answer can hold 2 pairs whatever the count says.
    const DWORD room = (dataSize - offsetof(WLAN_AUTH_CIPHER_PAIR_LIST, pAuthCipherPairList)) /
                       sizeof(DOT11_AUTH_CIPHER_PAIR);
    const DWORD n = std::min<DWORD>(list->dwNumberOfItems, room);
    for (DWORD i = 0; i < n; ++i) {
      // Both halves must be in the same pair: WPA2-PSK offered only with TKIP does not count.
      if (list->pAuthCipherPairList[i].AuthAlgoId == DOT11_AUTH_ALGO_RSNA_PSK &&
          list->pAuthCipherPairList[i].CipherAlgoId == DOT11_CIPHER_ALGO_CCMP) {
        found = TRUE;
      }
    }
  }
  WlanFreeMemory(data);
  return found;
}

DWORD CNativeWifi::ConnectProfile(BOOL wpsCredentialsActive, const StationConfig* config, BOOL adhocJoinOnly) {
  // Fails before anything is stored or sent, so settings pending from an earlier call are kept.
  if (config == NULL || m_pConnector == NULL || m_pDot11Oid == NULL) return ERROR_INVALID_STATE;
  // Values are copied because ApplyPendingSettings runs later and has no config of its own. They
  // are stored before the profile is applied, and a new call replaces those not yet sent.
  m_bPending = 1;
  m_nPendingInfrastructure = static_cast<int>(config->InfrastructureMode);
  m_uPendingRts = config->RtsThreshold;
  m_uPendingFragmentation = config->FragThreshold;
  m_nPendingPowerMode = static_cast<int>(config->PowerMode);

  m_pDot11Oid->SetWpsCredentialFlag(wpsCredentialsActive ? 1 : 0);
  // An infrastructure network always goes out with network type 2, whatever the record held.
  ULONG preamble = config->InfrastructureMode == 1 ? kPreambleInfrastructure : config->Preamble;
  ULONG returned = 0;
  SetOid(kOidNetworkTypeSet, &preamble, sizeof preamble, &returned, kSetAttempts);
  // The frequency goes out for ad hoc networks and for any connection made with WPS credentials.
  // The results of this and the other driver requests are not returned; the caller gets only that
  // of ApplyProfile.
  if (config->InfrastructureMode == 0 || wpsCredentialsActive) m_pDot11Oid->SetAdhocFrequency(config->AdhocFrequencyKHz);
  m_pDot11Oid->SetTxPowerLevel(config->TxPower);
  return m_pConnector->ApplyProfile(config, adhocJoinOnly, g_pAgedBssList);
}

// Sends the stored settings at most once per ConnectProfile, as the flag is cleared at the end in
// every case. Power saving is left out for ad hoc networks, whose stored mode is 0; otherwise
// power mode 2, for instance, is sent as level 8.
void CNativeWifi::ApplyPendingSettings() {
  if (m_bPending == 1 && m_pDot11Oid != NULL) {
    m_pDot11Oid->SetRtsThreshold(m_uPendingRts);
    m_pDot11Oid->SetFragmentationThreshold(m_uPendingFragmentation);
    if (m_nPendingInfrastructure != 0) SetPowerMode(MapPowerSaveMode(m_nPendingPowerMode));
  }
  m_bPending = 0;
}

// Expects a driver level such as 16, not the program's power mode; MapPowerSaveMode does the
// conversion.
BOOL CNativeWifi::SetPowerMode(DWORD level) {
  ULONG returned = 0;
  return SetOid(kOidPowerManagement, &level, sizeof level, &returned, kSetAttempts);
}

// A mode missing from the table gives 0, which means no power saving.
DWORD CNativeWifi::MapPowerSaveMode(int powerMode) {
  for (const PowerSave& p : kPowerSave) {
    if (p.mode == powerMode) return p.level;
  }
  return 0;
}

BOOL CNativeWifi::QueryDriverStatistics(BYTE counters[184], ULONGLONG* total) {
  BYTE record[kDriverStatisticsSize] = {};
  ULONG returned = 0;
  BOOL ok = QueryOid(kOidDriverStatistics, record, sizeof record, &returned);
  // Copied even when the query fails, so the caller then gets the record as it stands, not its own
  // old data. The total is the first 8 bytes of the same record and therefore also appears in
  // counters.
  std::memcpy(counters, record, sizeof record);
  std::memcpy(total, record, sizeof *total);
  return ok;
}

// The match is exact and in kHz: 2437 MHz must be passed as 2437000. *channel is untouched when no
// row fits.
BOOL CNativeWifi::FrequencyToChannel(ULONG frequencyKHz, int* channel) {
  for (int i = 0; i < kChannelFreqRows; ++i) {
    if (g_ChannelFreqTable[i].uFreqKHz == frequencyKHz) {
      *channel = g_ChannelFreqTable[i].nChannel;
      return TRUE;
    }
  }
  return FALSE;
}

DWORD CNativeWifi::HasMulticastTraffic(BOOL* traffic) {
  WLAN_STATISTICS statistics;
  // Only the part before the PHY count is requested. The PHY counters behind it vary in number,
  // and asking for the whole structure could reject an otherwise usable answer as too short.
  DWORD e = QueryValue(wlan_intf_opcode_statistics, &statistics, offsetof(WLAN_STATISTICS, dwNumberOfPhys));
  if (e == ERROR_SUCCESS) *traffic = statistics.MacMcastCounters.ullReceivedFrameCount != 0;
  return e;
}

DWORD CNativeWifi::SetAutoConfig(BOOL on) {
  // The setting is passed to the service as a BOOL, so any nonzero argument is reduced to TRUE
  // first.
  BOOL value = on ? TRUE : FALSE;
  return WlanSetInterface(m_hClient, &m_Interface.InterfaceGuid, wlan_intf_opcode_autoconf_enabled, sizeof value,
                          &value, NULL);
}

DWORD CNativeWifi::GetAutoConfig(BOOL* on) { return QueryValue(wlan_intf_opcode_autoconf_enabled, on, sizeof *on); }

DWORD CNativeWifi::SetBackgroundScan(BOOL on) {
  BOOL value = on ? TRUE : FALSE;
  return WlanSetInterface(m_hClient, &m_Interface.InterfaceGuid, wlan_intf_opcode_background_scan_enabled,
                          sizeof value, &value, NULL);
}

ULONG CNativeWifi::GetHtNetworkType(ULONG centreFrequencyKHz) {
  return CBssListBuilder::HtNetworkType(centreFrequencyKHz);
}

BOOL CNativeWifi::GetBssList(BYTE* list, SIZE_T size) {
  // The builder clears the caller's block before the service is asked, so a failed call leaves an
  // empty list and not the previous one.
  CBssListBuilder builder(std::span<BYTE>(list, size));
  PWLAN_AVAILABLE_NETWORK_LIST networks = NULL;
  DWORD e = WlanGetAvailableNetworkList(m_hClient, &m_Interface.InterfaceGuid, 0, NULL, &networks);
  if (e != ERROR_SUCCESS) {
    m_dwLastBssListError = e;
    return FALSE;
  }
  // Kept outside the network loop: once a record has been refused, no later network may add one
  // either.
  bool full = false;
  for (DWORD n = 0; n < networks->dwNumberOfItems; ++n) {
    const WLAN_AVAILABLE_NETWORK& network = networks->Network[n];
    PWLAN_BSS_LIST bss = NULL;
    e = WlanGetNetworkBssList(m_hClient, &m_Interface.InterfaceGuid, &network.dot11Ssid, network.dot11BssType,
                              network.bSecurityEnabled, NULL, &bss);
    if (e != ERROR_SUCCESS) continue;
    for (DWORD i = 0; i < bss->dwNumberOfItems && !full; ++i) {
      const WLAN_BSS_ENTRY& entry = bss->wlanBssEntries[i];
      // The service can list a network twice, for example once with its saved profile, and would
      // then return the same access points again. The first record for an address is kept.
      if (builder.Contains(entry.dot11Bssid)) continue;
      // Once a record does not fit, the list ends there: a later, smaller one would only
      // break the service's order.
      full = !builder.Append(entry, CBssListBuilder::EntryElements(bss, i));
    }
    WlanFreeMemory(bss);
  }
  WlanFreeMemory(networks);
  m_dwLastBssListError = e;
  return e == ERROR_SUCCESS;
}

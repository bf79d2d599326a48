// WlanQueryInterface and WlanSetInterface: the interface's settings and state by opcode.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/wlanapi/WlanApi.h"
#include "platform/wlanapi/WlanCheck.h"
#include "platform/wlanapi/WlanMemory.h"
#include "platform/wlanapi/WlanText.h"
#include "sim/wlan/WlanService.h"

using plat::WlanCheck;
using plat::WlanMemory;

namespace {

// Hands a copy of one value out as the service's own block.
template <class T>
DWORD handOut(const T& value, PDWORD size, PVOID* data) {
  // The size comes from T, so the type the caller casts to decides what the client is told: a BOOL
  // goes out as 4 bytes, where a plain bool would be 1. The client returns the block through
  // WlanFreeMemory, which releases to the same WlanMemory.
  auto* block = static_cast<T*>(WlanMemory::get().allocate(sizeof(T)));
  // Leaving before size and data are written keeps the caller's outputs untouched on failure.
  if (!block) return ERROR_NOT_ENOUGH_MEMORY;
  // This is a raw byte copy, so T must be trivially copyable: integers, enums and flat API
  // structures, not a type that owns memory.
  std::memcpy(static_cast<void*>(block), &value, sizeof(T));
  *size = sizeof(T);
  *data = block;
  return ERROR_SUCCESS;
}

// Flattens the service's per-PHY records into one fixed-size WLAN_RADIO_STATE. The whole structure
// is handed out, so the reported size is the same however few PHYs are filled in.
DWORD queryRadio(std::uint32_t session, const GUID& iface, PDWORD size, PVOID* data) {
  std::vector<sim::WlanPhyRadio> phys;
  if (DWORD e = sim::WlanService::get().radioState(session, iface, &phys)) return e;
  // Zeroing first means the slots past dwNumberOfPhys leave here as zeros, not as leftover stack
  // bytes.
  WLAN_RADIO_STATE r{};
  // PhyRadioState is a fixed array of WLAN_MAX_PHY_INDEX slots, so further records are dropped.
  // The same count bounds the loop below, which keeps it inside both the array and phys.
  r.dwNumberOfPhys = static_cast<DWORD>(std::min<std::size_t>(phys.size(), WLAN_MAX_PHY_INDEX));
  for (DWORD i = 0; i < r.dwNumberOfPhys; ++i) {
    // The index is taken from the record and not from i, so the two may differ.
    r.PhyRadioState[i].dwPhyIndex = phys[i].index;
    r.PhyRadioState[i].dot11SoftwareRadioState = static_cast<DOT11_RADIO_STATE>(phys[i].software);
    r.PhyRadioState[i].dot11HardwareRadioState = static_cast<DOT11_RADIO_STATE>(phys[i].hardware);
  }
  return handOut(r, size, data);
}

// Translates the service's connection record field by field into the nested API structure. A
// failure of currentConnection is returned as it is, before anything is allocated.
DWORD queryConnection(std::uint32_t session, const GUID& iface, PDWORD size, PVOID* data) {
  sim::WlanConnectionRecord c;
  if (DWORD e = sim::WlanService::get().currentConnection(session, iface, &c)) return e;
  WLAN_CONNECTION_ATTRIBUTES a{};
  a.isState = static_cast<WLAN_INTERFACE_STATE>(c.state);
  a.wlanConnectionMode = static_cast<WLAN_CONNECTION_MODE>(c.mode);
  // The length passed is the full size of the destination array, terminator included, unlike the
  // limits given to WlanText::bounded, which are one less.
  plat::WlanText::copy(a.strProfileName, WLAN_MAX_NAME_LENGTH, c.profileName);
  WLAN_ASSOCIATION_ATTRIBUTES& as = a.wlanAssociationAttributes;
  plat::WlanText::ssid(as.dot11Ssid, c.ssid);
  as.dot11BssType = static_cast<DOT11_BSS_TYPE>(c.bssType);
  std::memcpy(as.dot11Bssid, c.bssid.data(), 6);
  as.dot11PhyType = static_cast<DOT11_PHY_TYPE>(c.phyType);
  as.uDot11PhyIndex = c.phyIndex;
  as.wlanSignalQuality = c.signalQuality;
  as.ulRxRate = c.rxRateKbps;
  as.ulTxRate = c.txRateKbps;
  WLAN_SECURITY_ATTRIBUTES& s = a.wlanSecurityAttributes;
  s.bSecurityEnabled = c.securityEnabled ? TRUE : FALSE;
  s.bOneXEnabled = c.oneXEnabled ? TRUE : FALSE;
  s.dot11AuthAlgorithm = static_cast<DOT11_AUTH_ALGORITHM>(c.authAlgorithm);
  s.dot11CipherAlgorithm = static_cast<DOT11_CIPHER_ALGORITHM>(c.cipherAlgorithm);
  return handOut(a, size, data);
}

// Serves both pair opcodes, with adhoc choosing which set the service returns. The result is one
// block holding the count followed by the pairs.
DWORD queryPairs(std::uint32_t session, const GUID& iface, bool adhoc, PDWORD size, PVOID* data) {
  std::vector<std::pair<DWORD, DWORD>> pairs;
  if (DWORD e = sim::WlanService::get().authCipherPairs(session, iface, adhoc, &pairs)) return e;
  // Room for at least one pair is kept because the structure is declared with a one-element array.
  // With a 4-byte count and 8-byte pairs, three pairs take 4 + 3 * 8 = 28 bytes and an empty list
  // takes 12.
  std::size_t bytes = offsetof(WLAN_AUTH_CIPHER_PAIR_LIST, pAuthCipherPairList) +
                      std::max<std::size_t>(pairs.size(), 1) * sizeof(DOT11_AUTH_CIPHER_PAIR);
  auto* out = static_cast<WLAN_AUTH_CIPHER_PAIR_LIST*>(WlanMemory::get().allocate(bytes));
  if (!out) return ERROR_NOT_ENOUGH_MEMORY;
  // The real count is stored, so an empty list reports 0 even though the block has space for one
  // pair.
  out->dwNumberOfItems = static_cast<DWORD>(pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    out->pAuthCipherPairList[i].AuthAlgoId = static_cast<DOT11_AUTH_ALGORITHM>(pairs[i].first);
    out->pAuthCipherPairList[i].CipherAlgoId = static_cast<DOT11_CIPHER_ALGORITHM>(pairs[i].second);
  }
  *size = static_cast<DWORD>(bytes);
  *data = out;
  return ERROR_SUCCESS;
}

// Builds the variable-length statistics block from one set of totals kept by the service. The
// per-PHY figures are derived from the unicast and multicast counters.
DWORD queryStatistics(std::uint32_t session, const GUID& iface, PDWORD size, PVOID* data) {
  sim::WlanStatisticsRecord s;
  if (DWORD e = sim::WlanService::get().statistics(session, iface, &s)) return e;
  // Raising a count of 0 to 1 guarantees that PhyCounters[0], written below without a check, lies
  // inside the block. The raised value is also the one reported in dwNumberOfPhys.
  std::size_t phys = std::max<DWORD>(s.phyCount, 1);
  std::size_t bytes = offsetof(WLAN_STATISTICS, PhyCounters) + phys * sizeof(WLAN_PHY_FRAME_STATISTICS);
  auto* out = static_cast<WLAN_STATISTICS*>(WlanMemory::get().allocate(bytes));
  if (!out) return ERROR_NOT_ENOUGH_MEMORY;
  out->MacUcastCounters.ullReceivedFrameCount = s.unicastReceived;
  out->MacUcastCounters.ullTransmittedFrameCount = s.unicastTransmitted;
  out->MacUcastCounters.ullDecryptSuccessCount = s.unicastReceived;
  out->MacMcastCounters.ullReceivedFrameCount = s.multicastReceived;
  out->MacMcastCounters.ullTransmittedFrameCount = s.multicastTransmitted;
  out->dwNumberOfPhys = static_cast<DWORD>(phys);
  // The PHY totals cover both kinds of traffic, while the multicast fields hold just their share:
  // 70 unicast and 30 multicast frames received give 100 here and 30 on the next line.
  out->PhyCounters[0].ullReceivedFrameCount = s.unicastReceived + s.multicastReceived;
  out->PhyCounters[0].ullMulticastReceivedFrameCount = s.multicastReceived;
  out->PhyCounters[0].ullTransmittedFrameCount = s.unicastTransmitted + s.multicastTransmitted;
  out->PhyCounters[0].ullMulticastTransmittedFrameCount = s.multicastTransmitted;
  *size = static_cast<DWORD>(bytes);
  *data = out;
  return ERROR_SUCCESS;
}

}  // namespace

// Each opcode fetches its value from the service and then hands out a copy in a new block.
// Allocation is the last step that can fail, so on an error pdwDataSize and ppData keep what the
// caller had in them.
DWORD WINAPI WlanQueryInterface(HANDLE hClientHandle, const GUID* pInterfaceGuid, WLAN_INTF_OPCODE OpCode,
                                PVOID pReserved, PDWORD pdwDataSize, PVOID* ppData,
                                WLAN_OPCODE_VALUE_TYPE* pWlanOpcodeValueType) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  if (!pdwDataSize || !ppData) return ERROR_INVALID_PARAMETER;
  sim::WlanService& svc = sim::WlanService::get();
  const GUID& iface = *pInterfaceGuid;
  // Query-only is the starting value; the opcodes that WlanSetInterface also accepts replace it
  // with set_by_user.
  WLAN_OPCODE_VALUE_TYPE type = wlan_opcode_value_type_query_only;
  DWORD e = ERROR_SUCCESS;
  switch (OpCode) {
    case wlan_intf_opcode_autoconf_enabled:
    case wlan_intf_opcode_background_scan_enabled: {
      bool on = false;
      // Both switches share this path because they differ only in which service getter supplies
      // the flag.
      e = OpCode == wlan_intf_opcode_autoconf_enabled ? svc.autoConfig(session, iface, &on)
                                                      : svc.backgroundScan(session, iface, &on);
      type = wlan_opcode_value_type_set_by_user;
      if (!e) e = handOut(static_cast<BOOL>(on ? TRUE : FALSE), pdwDataSize, ppData);
      break;
    }
    case wlan_intf_opcode_media_streaming_mode: {
      int state = 0;
      // The state is read only for its error code, so a failing session or interface is still
      // reported. The value handed out is a constant FALSE.
      e = svc.interfaceState(session, iface, &state);
      type = wlan_opcode_value_type_set_by_user;
      if (!e) e = handOut(static_cast<BOOL>(FALSE), pdwDataSize, ppData);
      break;
    }
    case wlan_intf_opcode_radio_state:
      type = wlan_opcode_value_type_set_by_user;
      e = queryRadio(session, iface, pdwDataSize, ppData);
      break;
    case wlan_intf_opcode_bss_type: {
      int bss = 0;
      e = svc.bssType(session, iface, &bss);
      type = wlan_opcode_value_type_set_by_user;
      if (!e) e = handOut(static_cast<DOT11_BSS_TYPE>(bss), pdwDataSize, ppData);
      break;
    }
    case wlan_intf_opcode_interface_state: {
      int state = 0;
      e = svc.interfaceState(session, iface, &state);
      if (!e) e = handOut(static_cast<WLAN_INTERFACE_STATE>(state), pdwDataSize, ppData);
      break;
    }
    case wlan_intf_opcode_current_connection:
      e = queryConnection(session, iface, pdwDataSize, ppData);
      break;
    case wlan_intf_opcode_channel_number: {
      ULONG channel = 0;
      e = svc.channel(session, iface, &channel);
      if (!e) e = handOut(channel, pdwDataSize, ppData);
      break;
    }
    case wlan_intf_opcode_supported_infrastructure_auth_cipher_pairs:
    case wlan_intf_opcode_supported_adhoc_auth_cipher_pairs:
      e = queryPairs(session, iface, OpCode == wlan_intf_opcode_supported_adhoc_auth_cipher_pairs, pdwDataSize,
                     ppData);
      break;
    case wlan_intf_opcode_current_operation_mode: {
      int state = 0;
      // As with streaming mode, the call matters for its error; the operation mode itself is the
      // constant below, widened to ULONG so that 4 bytes go out.
      e = svc.interfaceState(session, iface, &state);
      if (!e) e = handOut(static_cast<ULONG>(DOT11_OPERATION_MODE_EXTENSIBLE_STATION), pdwDataSize, ppData);
      break;
    }
    case wlan_intf_opcode_statistics:
      e = queryStatistics(session, iface, pdwDataSize, ppData);
      break;
    case wlan_intf_opcode_rssi: {
      LONG rssi = 0;
      e = svc.rssi(session, iface, &rssi);
      if (!e) e = handOut(rssi, pdwDataSize, ppData);
      break;
    }
    default:
      return ERROR_INVALID_PARAMETER;
  }
  // The value type is optional for the caller and is written only after success, which is why the
  // cases can set type before they know their outcome.
  if (!e && pWlanOpcodeValueType) *pWlanOpcodeValueType = type;
  return e;
}

// Checks the data size for the chosen opcode, copies the value out of the caller's buffer and
// returns the service's result unchanged. Unlisted opcodes are refused, including ones that can be
// queried, such as the channel number.
DWORD WINAPI WlanSetInterface(HANDLE hClientHandle, const GUID* pInterfaceGuid, WLAN_INTF_OPCODE OpCode,
                              DWORD dwDataSize, const void* pData, PVOID pReserved) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  if (!pData || dwDataSize == 0) return ERROR_INVALID_PARAMETER;
  sim::WlanService& svc = sim::WlanService::get();
  const GUID& iface = *pInterfaceGuid;
  // Demands exactly 4 bytes, so a client passing a 1-byte bool is refused instead of being read
  // past its end. On false, v keeps its old value and the caller must return.
  auto read32 = [&](DWORD& v) {
    if (dwDataSize != sizeof(DWORD)) return false;
    // Copying avoids any assumption about the alignment of pData, which a cast to DWORD* would
    // make.
    std::memcpy(&v, pData, sizeof v);
    return true;
  };
  DWORD v = 0;
  switch (OpCode) {
    case wlan_intf_opcode_radio_state: {
      // One PHY at a time; only the software state can be set, the hardware state is the
      // switch's.
      if (dwDataSize != sizeof(WLAN_PHY_RADIO_STATE)) return ERROR_INVALID_PARAMETER;
      // The client passes a whole WLAN_PHY_RADIO_STATE, the element type of the queried array, but
      // its hardware field is not forwarded.
      WLAN_PHY_RADIO_STATE r;
      std::memcpy(&r, pData, sizeof r);
      return svc.setSoftwareRadio(session, iface, r.dwPhyIndex, r.dot11SoftwareRadioState);
    }
    case wlan_intf_opcode_autoconf_enabled:
      if (!read32(v)) return ERROR_INVALID_PARAMETER;
      // Any nonzero value counts as on, so 2 has the same effect as TRUE.
      return svc.setAutoConfig(session, iface, v != 0);
    case wlan_intf_opcode_background_scan_enabled:
      if (!read32(v)) return ERROR_INVALID_PARAMETER;
      return svc.setBackgroundScan(session, iface, v != 0);
    case wlan_intf_opcode_bss_type:
      if (!read32(v)) return ERROR_INVALID_PARAMETER;
      return svc.setBssType(session, iface, static_cast<int>(v));
    case wlan_intf_opcode_media_streaming_mode: {
      if (!read32(v)) return ERROR_INVALID_PARAMETER;
      // No value is passed on for this opcode; the outcome is simply whether the interface's state
      // could be read.
      int state = 0;
      return svc.interfaceState(session, iface, &state);
    }
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

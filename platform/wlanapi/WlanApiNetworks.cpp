// Scans, the available-network list and the BSS list of the Native Wifi API.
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
using plat::WlanText;

namespace {

// Each element blob starts at a multiple of this many bytes from the start of the BSS list block.
constexpr std::size_t kIeAlignment = 8;

// Rounds v up to a multiple of a by integer division: 13 with 8 gives 20 / 8 * 8 = 16, and 16
// stays 16. The divisor a must not be zero.
std::size_t alignUp(std::size_t v, std::size_t a) { return (v + a - 1) / a * a; }

}  // namespace

// Validates the request and passes it to the service. The SSID is optional: a null pointer leaves
// the optional empty, while an SSID that WlanText::ssid cannot convert is an error and not a scan
// without a name.
DWORD WINAPI WlanScan(HANDLE hClientHandle, const GUID* pInterfaceGuid, const DOT11_SSID* pDot11Ssid,
                      const WLAN_RAW_DATA* pIeData, PVOID pReserved) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  std::optional<sim::Bytes> ssid;
  if (pDot11Ssid) {
    ssid = WlanText::ssid(*pDot11Ssid);
    if (!ssid) return ERROR_INVALID_PARAMETER;
  }
  // The element data has only its size checked; the call below receives the interface and the
  // SSID.
  if (pIeData && pIeData->dwDataSize > WLAN_MAX_RAW_DATA_SIZE) return ERROR_INVALID_PARAMETER;
  return sim::WlanService::get().scan(session, *pInterfaceGuid, ssid);
}

// Fetches the records first, then sizes and fills a single block. The output pointer is assigned
// at the very end, so a failing call leaves it untouched.
DWORD WINAPI WlanGetAvailableNetworkList(HANDLE hClientHandle, const GUID* pInterfaceGuid, DWORD dwFlags,
                                         PVOID pReserved, PWLAN_AVAILABLE_NETWORK_LIST* ppAvailableNetworkList) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  if (!ppAvailableNetworkList) return ERROR_INVALID_PARAMETER;
  std::vector<sim::WlanNetworkRecord> list;
  if (DWORD e = sim::WlanService::get().availableNetworks(session, *pInterfaceGuid, dwFlags, &list)) return e;
  // At least one entry is always paid for, matching the one-element array in the structure's
  // declaration. An empty result is therefore a valid block with a count of 0, not a null pointer.
  std::size_t bytes = offsetof(WLAN_AVAILABLE_NETWORK_LIST, Network) +
                      std::max<std::size_t>(list.size(), 1) * sizeof(WLAN_AVAILABLE_NETWORK);
  auto* out = static_cast<WLAN_AVAILABLE_NETWORK_LIST*>(WlanMemory::get().allocate(bytes));
  if (!out) return ERROR_NOT_ENOUGH_MEMORY;
  out->dwNumberOfItems = static_cast<DWORD>(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const sim::WlanNetworkRecord& r = list[i];
    WLAN_AVAILABLE_NETWORK& n = out->Network[i];
    WlanText::copy(n.strProfileName, WLAN_MAX_NAME_LENGTH, r.profileName);
    WlanText::ssid(n.dot11Ssid, r.ssid);
    n.dot11BssType = static_cast<DOT11_BSS_TYPE>(r.bssType);
    n.uNumberOfBssids = r.bssidCount;
    n.bNetworkConnectable = r.connectable ? TRUE : FALSE;
    n.wlanNotConnectableReason = r.notConnectableReason;
    // The API entry has a fixed number of PHY type slots, so the list is cut to fit and
    // bMorePhyTypes tells the client that it was. With 8 slots, 10 types give a count of 8 and
    // TRUE; exactly 8 types give FALSE.
    std::size_t phys = std::min<std::size_t>(r.phyTypes.size(), WLAN_MAX_PHY_TYPE_NUMBER);
    n.uNumberOfPhyTypes = static_cast<ULONG>(phys);
    for (std::size_t k = 0; k < phys; ++k) n.dot11PhyTypes[k] = static_cast<DOT11_PHY_TYPE>(r.phyTypes[k]);
    n.bMorePhyTypes = r.phyTypes.size() > WLAN_MAX_PHY_TYPE_NUMBER ? TRUE : FALSE;
    n.wlanSignalQuality = r.signalQuality;
    n.bSecurityEnabled = r.securityEnabled ? TRUE : FALSE;
    n.dot11DefaultAuthAlgorithm = static_cast<DOT11_AUTH_ALGORITHM>(r.authAlgorithm);
    n.dot11DefaultCipherAlgorithm = static_cast<DOT11_CIPHER_ALGORITHM>(r.cipherAlgorithm);
    n.dwFlags = r.flags;
  }
  *ppAvailableNetworkList = out;
  return ERROR_SUCCESS;
}

// Works in two passes over the same list: the first lays out where each entry's element blob will
// go, the second writes entries and blobs. The block is allocated between them, so both must walk
// the list in the same order.
DWORD WINAPI WlanGetNetworkBssList(HANDLE hClientHandle, const GUID* pInterfaceGuid, const DOT11_SSID* pDot11Ssid,
                                   DOT11_BSS_TYPE dot11BssType, BOOL bSecurityEnabled, PVOID pReserved,
                                   PWLAN_BSS_LIST* ppWlanBssList) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  if (!ppWlanBssList) return ERROR_INVALID_PARAMETER;
  std::optional<sim::Bytes> ssid;
  if (pDot11Ssid) {
    ssid = WlanText::ssid(*pDot11Ssid);
    if (!ssid) return ERROR_INVALID_PARAMETER;
  }
  std::vector<sim::WlanBssRecord> list;
  if (DWORD e = sim::WlanService::get().bssList(session, *pInterfaceGuid, ssid, dot11BssType,
                                                bSecurityEnabled != FALSE, &list)) {
    return e;
  }
  // The entries, then every entry's elements, each blob found from its entry by ulIeOffset.
  std::size_t entriesEnd = offsetof(WLAN_BSS_LIST, wlanBssEntries) +
                           std::max<std::size_t>(list.size(), 1) * sizeof(WLAN_BSS_ENTRY);
  // From here total is a running end-of-data position, and it becomes the allocation size. Were
  // the entries to end at 100, blobs of 13 and 5 bytes would be placed at 104 and 120 and total
  // would finish at 125.
  std::size_t total = entriesEnd;
  std::vector<std::size_t> blobAt;
  for (const sim::WlanBssRecord& r : list) {
    total = alignUp(total, kIeAlignment);
    // Recorded for empty blobs too, so blobAt has one position per record and can be indexed with
    // i below.
    blobAt.push_back(total);
    total += r.elements.size();
  }
  auto* block = static_cast<BYTE*>(WlanMemory::get().allocate(total));
  if (!block) return ERROR_NOT_ENOUGH_MEMORY;
  auto* out = reinterpret_cast<WLAN_BSS_LIST*>(block);
  // The size covers entries, padding and blobs together, so a client can copy the list as one
  // piece; the offsets inside are relative and stay valid.
  out->dwTotalSize = static_cast<DWORD>(total);
  out->dwNumberOfItems = static_cast<DWORD>(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const sim::WlanBssRecord& r = list[i];
    WLAN_BSS_ENTRY& b = out->wlanBssEntries[i];
    WlanText::ssid(b.dot11Ssid, r.ssid);
    b.uPhyId = r.phyId;
    std::memcpy(b.dot11Bssid, r.bssid.data(), 6);
    b.dot11BssType = static_cast<DOT11_BSS_TYPE>(r.bssType);
    b.dot11BssPhyType = static_cast<DOT11_PHY_TYPE>(r.phyType);
    b.lRssi = r.rssi;
    b.uLinkQuality = r.linkQuality;
    b.bInRegDomain = r.inRegDomain ? 1 : 0;
    b.usBeaconPeriod = r.beaconPeriod;
    b.ullTimestamp = r.timestamp;
    b.ullHostTimestamp = r.hostTimestamp;
    b.usCapabilityInformation = r.capability;
    b.ulChCenterFrequency = r.centerFrequencyKhz;
    std::size_t rates = std::min<std::size_t>(r.rates.size(), DOT11_RATE_SET_MAX_LENGTH);
    // The length is in bytes, not in rates: four rates are reported as 8.
    b.wlanRateSet.uRateSetLength = static_cast<ULONG>(rates * sizeof(USHORT));
    for (std::size_t k = 0; k < rates; ++k) b.wlanRateSet.usRateSet[k] = r.rates[k];
    // The offset is measured from the start of this entry, not from the start of the list, so the
    // entry's own position is subtracted. A blob at 120 for an entry at 50 gets an offset of 70.
    std::size_t entryAt = offsetof(WLAN_BSS_LIST, wlanBssEntries) + i * sizeof(WLAN_BSS_ENTRY);
    b.ulIeOffset = static_cast<ULONG>(blobAt[i] - entryAt);
    b.ulIeSize = static_cast<ULONG>(r.elements.size());
    // The guard skips the copy for a record without elements, whose data pointer may be null; its
    // offset and a size of 0 are still set.
    if (!r.elements.empty()) std::memcpy(block + blobAt[i], r.elements.data(), r.elements.size());
  }
  *ppWlanBssList = out;
  return ERROR_SUCCESS;
}

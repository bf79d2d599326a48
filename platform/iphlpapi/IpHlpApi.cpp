/*
 * Turns the simulated adapters into the caller's array of records, linked in list order. The size
 * is checked before anything is written to the records, so a caller can ask for the size first and
 * call again with a large enough buffer.
 */
#include "platform/iphlpapi/IpHlpApi.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "sim/net/AdapterAddresses.h"

namespace {

template <std::size_t N>
void copyText(char (&to)[N], const std::string& from) {
  const std::size_t n = std::min(from.size(), N - 1);
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

}  // namespace

DWORD GetAdaptersInfo(PIP_ADAPTER_INFO adapters, PULONG size) {
  if (size == nullptr) return ERROR_INVALID_PARAMETER;
  const std::vector<sim::AdapterAddresses> list = sim::ListAdapterAddresses();
  if (list.empty()) return ERROR_NO_DATA;
  const ULONG needed = static_cast<ULONG>(list.size() * sizeof(IP_ADAPTER_INFO));
  if (adapters == nullptr || *size < needed) {
    *size = needed;
    return ERROR_BUFFER_OVERFLOW;
  }
  // Fields not set below, such as the WINS servers and lease times, stay zero, and the Next of
  // each address list stays null.
  std::memset(adapters, 0, needed);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const sim::AdapterAddresses& a = list[i];
    IP_ADAPTER_INFO& r = adapters[i];
    r.Next = i + 1 < list.size() ? &adapters[i + 1] : nullptr;
    r.ComboIndex = a.index;
    r.Index = a.index;
    copyText(r.AdapterName, a.name);
    copyText(r.Description, a.description);
    r.AddressLength = static_cast<UINT>(a.mac.size());
    std::copy(a.mac.begin(), a.mac.end(), r.Address);
    r.Type = MIB_IF_TYPE_ETHERNET;
    r.DhcpEnabled = a.dhcp ? 1 : 0;
    copyText(r.IpAddressList.IpAddress.String, a.address);
    copyText(r.IpAddressList.IpMask.String, a.mask);
    copyText(r.GatewayList.IpAddress.String, a.gateway);
    copyText(r.GatewayList.IpMask.String, "255.255.255.255");
  }
  return ERROR_SUCCESS;
}

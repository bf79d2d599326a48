/*
 * Builds the adapter list anew on each call and keeps nothing in between. The present devices
 * decide which adapters appear and in what order; a wireless driver's state may then replace the
 * hardware address, and a wireless link, where there is one, fills the IPv4 fields from its access
 * point's BSSID.
 */
#include "sim/net/AdapterAddresses.h"

#include <cstdio>

#include "sim/devices/Devices.h"
#include "sim/driver/Drivers.h"
#include "sim/wlan/WlanService.h"

namespace sim {

namespace {

constexpr std::uint32_t kFirstInterfaceIndex = 2;

// Wants six dash-separated hex pairs; fewer pairs, or colons, give all zeros rather than a partly
// filled address.
std::array<std::uint8_t, 6> parseMac(const std::string& text) {
  std::array<std::uint8_t, 6> mac{};
  unsigned b[6] = {0};
  if (std::sscanf(text.c_str(), "%2x-%2x-%2x-%2x-%2x-%2x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) == 6) {
    for (int i = 0; i < 6; ++i) mac[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b[i]);
  }
  return mac;
}

std::string dotted(unsigned a, unsigned b, unsigned c, unsigned d) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", a & 0xFF, b & 0xFF, c & 0xFF, d & 0xFF);
  return text;
}

// Each network hands out addresses of its own /24, the same every time for the same access
// point; the gateway is the network's first host.
void leaseFrom(const WlanService::LinkFacts& link, AdapterAddresses& a) {
  const auto& bssid = link.ap.bssid;
  if (link.ownCell) {
    a.address = dotted(169, 254, bssid[4], bssid[5] | 1);
    a.mask = "255.255.0.0";
    a.gateway = "0.0.0.0";
    return;
  }
  // The subnet lies in 1 to 250 and the host in 100 to 199, so a lease never equals the gateway. A
  // BSSID ending in FF:FF gives 192.168.6.155.
  const unsigned subnet = 1u + bssid[4] % 250u;
  a.address = dotted(192, 168, subnet, 100u + bssid[5] % 100u);
  a.mask = "255.255.255.0";
  a.gateway = dotted(192, 168, subnet, 1);
}

}  // namespace

std::vector<AdapterAddresses> ListAdapterAddresses() {
  std::vector<AdapterAddresses> out;
  std::uint32_t index = kFirstInterfaceIndex;
  for (const NetDevice& d : Devices::get().present()) {
    if (d.netCfgInstanceId.empty()) continue;
    AdapterAddresses a;
    a.name = d.netCfgInstanceId;
    a.description = d.friendlyName ? *d.friendlyName : d.deviceDescription;
    // Only listed devices use up a number.
    a.index = index++;
    a.mac = parseMac(d.mac);
    if (auto driver = Drivers::get().forDevice(d.id)) {
      const AdapterState state = driver->state();
      if (state.wireless) a.mac = state.mac;
    }
    if (auto link = WlanService::get().linkFor(d.id)) leaseFrom(*link, a);
    out.push_back(a);
  }
  return out;
}

}  // namespace sim

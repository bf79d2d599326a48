// The IPv4 side of the machine's network adapters, as the IP Helper lists them: each present
// device with a network-configuration id, its hardware address, and the address, mask and
// gateway it holds. The wireless adapter holds a lease from the network it is associated with
// (handed out by the access point's DHCP server, or the link-local range in an ad hoc cell
// without one); an adapter without a link holds none (0.0.0.0).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct AdapterAddresses {
  std::string name;         // "{GUID}" of the device
  std::string description;
  std::array<std::uint8_t, 6> mac{};
  std::uint32_t index = 0;
  bool dhcp = true;
  std::string address = "0.0.0.0";
  std::string mask = "0.0.0.0";
  std::string gateway = "0.0.0.0";
};

std::vector<AdapterAddresses> ListAdapterAddresses();

}  // namespace sim

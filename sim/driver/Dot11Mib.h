// The native 802.11 settings the driver keeps (the MIB of the native Wi-Fi driver model that
// the program reaches through OIDs with an NDIS object header). Defaults are the ones a reset
// with "set default MIB" restores.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

struct Dot11Mib {
  // 802.11 ranges of the two thresholds.
  static constexpr std::uint32_t kMaxRtsThreshold = 2347;
  static constexpr std::uint32_t kMaxFragmentationThreshold = 2346;

  std::uint32_t rtsThreshold = kMaxRtsThreshold;
  std::uint32_t fragmentationThreshold = kMaxFragmentationThreshold;

  // One-entry lists: this driver keeps at most one desired SSID, BSSID, excluded MAC and
  // privacy exemption.
  bool hasDesiredSsid = false;
  std::uint32_t desiredSsidLength = 0;
  std::array<std::uint8_t, 32> desiredSsid{};
  bool hasDesiredBssid = false;
  std::array<std::uint8_t, 6> desiredBssid{};
  bool hasExcludedMac = false;
  std::array<std::uint8_t, 6> excludedMac{};
  bool hasPrivacyExemption = false;
  std::array<std::uint8_t, 6> privacyExemption{};

  std::uint32_t desiredBssType = 3;  // 1 infrastructure, 2 independent, 3 any
  std::uint32_t authAlgorithm = 1;   // open system
  std::uint32_t unicastCipher = 0;   // none
  std::uint32_t multicastCipher = 0;
  bool excludeUnencrypted = false;
  std::uint32_t defaultKeyId = 0;
  struct Key {
    std::uint32_t algorithm = 0;
    std::vector<std::uint8_t> bytes;  // empty: no key
  };
  std::array<Key, 4> defaultKeys{};

  std::uint32_t autoConfiguration = 3;  // PHY and MAC auto configuration
  std::uint32_t powerManagement = 0;
  std::uint32_t currentPhyId = 0;
  std::uint32_t value0342 = 0;
  std::uint32_t operationalRateLength = 0;
  std::array<std::uint8_t, 126> operationalRates{};

  // Requests that start something in the radio; counted, the radio world does the rest.
  std::uint32_t scanRequests = 0;
  std::uint32_t connectRequests = 0;
  std::uint32_t disconnectRequests = 0;
  std::uint32_t resets = 0;
  std::uint32_t wepIcvErrors = 0;
};

}  // namespace sim

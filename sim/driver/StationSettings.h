// What the driver keeps of the station settings the program sends around a connect: the
// legacy 802.11 association targets, the rate records, the vendor words and the channel
// record an ad hoc start tunes to. None of it survives a restart of the driver.
#pragma once

#include <array>
#include <cstdint>

namespace sim {

struct StationSettings {
  // OID_802_11_SSID and OID_802_11_BSSID: what the driver was last told to join.
  std::uint32_t ssidLength = 0;
  std::array<std::uint8_t, 32> ssid{};
  std::array<std::uint8_t, 6> bssid{};
  bool bssidSet = false;
  // The association's NDIS authentication mode and encryption status as the legacy queries
  // report them (open and disabled until something associates with more).
  std::uint32_t authenticationMode = 0;
  std::uint32_t encryptionStatus = 1;
  // Each disassociate drops the targets above; counted so tests can tell one happened.
  std::uint32_t disassociations = 0;

  // OID_802_11_DESIRED_RATES, in 500 kb/s units.
  std::array<std::uint8_t, 8> desiredRates{};
  // The supported-rates record: count, 12 rates, extended count, 12 extended rates.
  std::array<std::uint8_t, 26> supportedRates{};

  std::uint32_t networkType = 0;         // the word sent before each Native Wifi connect
  std::uint32_t ccxControl = 0;          // CCX control word
  std::uint32_t wpsCredentialInUse = 0;  // 1 while a connect runs on WPS credentials
  std::uint32_t txPower = 100;           // percent, 0xFFFFFFFF for automatic
  std::uint32_t wpsBand = 0;             // the band a WPS run searches, sent with each configuration

  // The vendor channel record; its fourth word is the centre frequency in kHz.
  static constexpr std::size_t kChannelFrequencyWord = 3;
  std::array<std::uint32_t, 8> channelRecord{0, 0, 0, 2412000, 0, 0, 0, 0};
};

}  // namespace sim

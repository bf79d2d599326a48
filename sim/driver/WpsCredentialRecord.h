// The credentials of a WPS run as the driver hands them to the program: a 32-bit count, then
// eight 124-byte slots (SSID length and 32 bytes, authentication and encryption type bits, key
// index, key length and 64 bytes of key text, the registrar's MAC, 2 bytes of padding).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/world/AccessPoint.h"

namespace sim {

class WpsCredentialRecord {
 public:
  static constexpr std::size_t kSlots = 8;
  static constexpr std::size_t kSlotBytes = 124;
  static constexpr std::size_t kTableBytes = 4 + kSlots * kSlotBytes;  // 996

  // WPS authentication and encryption type bits.
  static constexpr std::uint32_t kAuthOpen = 0x01, kAuthWpaPsk = 0x02, kAuthShared = 0x04,
                                 kAuthWpa = 0x08, kAuthWpa2 = 0x10, kAuthWpa2Psk = 0x20;
  static constexpr std::uint32_t kEncrNone = 0x01, kEncrWep = 0x02, kEncrTkip = 0x04,
                                 kEncrAes = 0x08;

  // The credential of the AP's own network, the one a registrar hands out by default.
  static ApWpsCredential ownNetwork(const AccessPoint& ap);
  // What the registrar hands out: the scenario's credentials, else its own network; each
  // without a MAC of its own carries the AP's BSSID.
  static std::vector<ApWpsCredential> handedOutBy(const AccessPoint& ap);

  // Writes the table into record (at least kTableBytes). The count is the number handed out,
  // even beyond the eight slots; the slots keep the first eight. Declared lengths go out as
  // given, while the bytes copied stop at the field's end.
  static void write(const std::vector<ApWpsCredential>& credentials, std::span<std::uint8_t> record);
};

}  // namespace sim

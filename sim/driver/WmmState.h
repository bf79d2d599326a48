// What the driver keeps of Wi-Fi Multimedia: the WMM switch, the APSD word (power save and
// its four access categories), the direct-link switch and the table of direct links with the
// stations of the same network, each set up by a handshake with the peer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sim/core/Clock.h"
#include "sim/driver/BlockAckState.h"

namespace sim {

struct DirectLink {
  MacAddress peer{};
  std::uint16_t timeoutSeconds = 0;  // 0: the link is kept until it is torn down
  Millis requestedAt = 0;
  bool established = false;
  // When the link was set up, or its timeout last renewed. No frames cross a simulated
  // link, so an established link ends its timeout after this.
  Millis establishedAt = 0;
};

struct WmmState {
  static constexpr int kDirectLinks = 4;
  // A peer answers the setup request within this time, or the request is dropped.
  static constexpr Millis kHandshakeMs = 300;
  static constexpr std::uint8_t kStatusEstablished = 2;

  bool wmmOn = true;
  bool directLinkOn = false;
  // Bit 0 power save, bits 1-4 AC_BE, AC_BK, AC_VI, AC_VO; other bits are the driver's.
  std::uint32_t apsd = 0;
  std::vector<DirectLink> links;  // at most kDirectLinks
  // Stations of the network that take part in direct-link setup.
  std::vector<MacAddress> dlsStations;

  // A setup request of the program: a pending link (or a new timeout for an existing one).
  // False when the table is full.
  bool requestLink(const MacAddress& peer, std::uint16_t timeout, Millis now);
  // A tear-down: the link leaves the table. False when there was none with the peer.
  bool tearDown(const MacAddress& peer);
  // Settles the handshakes that have had their time: a willing station on an associated
  // network with WMM and direct link on answers; any other request is dropped. A link whose
  // timeout has run out ends.
  void settle(Millis now, bool associated);

  void readScenario(const nlohmann::json& adapter);
};

}  // namespace sim

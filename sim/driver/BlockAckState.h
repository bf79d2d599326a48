// What the driver keeps of 802.11n block-ack: the capability record the program sets, the
// sessions it holds with each peer per TID (as originator and as recipient), and the HT peers
// it knows of besides the access point it is associated with.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sim/world/AccessPoint.h"

namespace sim {

struct BlockAckSession {
  std::uint8_t windowSize = 0;        // the buffer size both ends agreed on
  std::uint16_t startingSequence = 0;  // where the block-ack window started
};

struct BlockAckState {
  static constexpr int kTids = 8;
  static constexpr int kMaxEntriesPerSide = 32;
  static constexpr int kMaxPeers = 32;   // entries of the peer record
  static constexpr int kKnownPeers = 64;  // stations the driver keeps track of
  static constexpr std::uint8_t kMaxWindow = 64;  // an HT reordering buffer holds 64 frames

  enum Side : std::uint8_t { kOriginator = 0, kRecipient = 1 };

  // The 8-byte capability record; the factory setting until the program sets one (or the
  // driver key's "BACapability" says otherwise at start).
  std::array<std::uint8_t, 8> capability{32, 32, 1, 0, 1, 0, 3, 1};
  // Sessions by side and peer, then by TID.
  std::map<std::pair<std::uint8_t, MacAddress>, std::map<std::uint8_t, BlockAckSession>> sessions;
  // HT stations the adapter exchanges frames with, in the order it learnt of them.
  std::vector<MacAddress> peers;
  std::uint16_t nextSequence = 0x0100;

  bool aggregationOn() const { return capability[2] == 1; }
  bool automaticSetup() const { return capability[7] == 1; }

  // ADDBA: a session with a known peer on tid. Returns false when the request cannot be
  // carried out (side or TID out of range, unknown peer, no room for another peer).
  bool add(std::uint8_t side, const MacAddress& peer, std::uint8_t tid, std::uint8_t window,
           const std::optional<MacAddress>& associated);
  // DELBA: one TID, or every session with the peer on that side.
  bool remove(std::uint8_t side, const MacAddress& peer, std::uint8_t tid, bool all);
  // The peers the driver reports: the associated HT access point first, then the others; an
  // access point among the known peers stays where it is in their order.
  std::vector<MacAddress> reportedPeers(const std::optional<MacAddress>& associated) const;
  // The sessions the driver holds now; with automatic setup and aggregation on it keeps one
  // on TID 0 with the associated HT access point by itself.
  std::map<std::pair<std::uint8_t, MacAddress>, std::map<std::uint8_t, BlockAckSession>> current(
      const std::optional<MacAddress>& associated) const;

  // "BACapability" as the program packs it into a DWORD.
  static std::array<std::uint8_t, 8> unpackCapability(std::uint32_t packed);
  // The scenario's "adapter.blockAck" section: "peers" (addresses) and "sessions".
  void readScenario(const nlohmann::json& section);
};

}  // namespace sim

/*
 * Keeps the block-ack sessions and the known peers, and derives from them what the driver reports.
 * Sessions from the scenario and from requests both enter through add(), which accepts only peers
 * that reportedPeers() lists; remove() takes them out again. The association is passed in on each
 * call and not stored, so the peer entry and the automatic session derived from it appear only in
 * the returned copies.
 */
#include "sim/driver/BlockAckState.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "sim/devices/ScenarioValue.h"

namespace sim {

namespace {

std::optional<MacAddress> macOf(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  auto bytes = ScenarioMac(value.get<std::string>());
  if (!bytes || bytes->size() != 6) return std::nullopt;
  MacAddress mac{};
  std::copy(bytes->begin(), bytes->end(), mac.begin());
  return mac;
}

bool contains(const std::vector<MacAddress>& list, const MacAddress& mac) {
  return std::find(list.begin(), list.end(), mac) != list.end();
}

}  // namespace

std::vector<MacAddress> BlockAckState::reportedPeers(const std::optional<MacAddress>& associated) const {
  std::vector<MacAddress> out;
  // The association makes the access point a peer; one the driver knew of before keeps the
  // place it had among the others.
  if (associated && !contains(peers, *associated)) out.push_back(*associated);
  for (const MacAddress& p : peers) {
    if (!contains(out, p)) out.push_back(p);
  }
  return out;
}

bool BlockAckState::add(std::uint8_t side, const MacAddress& peer, std::uint8_t tid, std::uint8_t window,
                        const std::optional<MacAddress>& associated) {
  if (side > kRecipient || tid >= kTids) return false;
  if (!contains(reportedPeers(associated), peer)) return false;
  auto key = std::make_pair(side, peer);
  // Only a new pair of side and peer takes up an entry. A further TID for a pair already in the
  // table is accepted even when that side holds 32 pairs.
  if (!sessions.contains(key)) {
    std::size_t onSide = 0;
    for (const auto& entry : sessions) onSide += entry.first.first == side ? 1 : 0;
    if (onSide >= kMaxEntriesPerSide) return false;
  }
  // The peer may offer less than asked and never more than an HT buffer holds; a request
  // without a size leaves the choice to the peer, which takes the whole buffer.
  const std::uint8_t agreed = window == 0 ? kMaxWindow : std::min(window, kMaxWindow);
  // A session already on this TID is overwritten with the new window and sequence.
  sessions[key][tid] = {agreed, nextSequence};
  // Sequence numbers have 12 bits: the start moves on by 0x10 per session, 0x0100, 0x0110 and so
  // on, and 0x0FF0 is followed by 0.
  nextSequence = static_cast<std::uint16_t>((nextSequence + 0x10) & 0x0FFF);
  return true;
}

bool BlockAckState::remove(std::uint8_t side, const MacAddress& peer, std::uint8_t tid, bool all) {
  if (side > kRecipient || (!all && tid >= kTids)) return false;
  auto it = sessions.find(std::make_pair(side, peer));
  if (it == sessions.end()) return true;  // nothing to tear down is no failure
  if (all) {
    sessions.erase(it);
  } else {
    it->second.erase(tid);
    // A pair without sessions must not stay behind, because add() counts pairs against the limit
    // of its side.
    if (it->second.empty()) sessions.erase(it);
  }
  return true;
}

std::map<std::pair<std::uint8_t, MacAddress>, std::map<std::uint8_t, BlockAckSession>> BlockAckState::current(
    const std::optional<MacAddress>& associated) const {
  auto out = sessions;
  if (associated && automaticSetup() && aggregationOn()) {
    auto& tids = out[std::make_pair(static_cast<std::uint8_t>(kOriginator), *associated)];
    // A session that a request set up on TID 0 keeps its own window and sequence; the automatic
    // one only fills a gap.
    tids.try_emplace(0, BlockAckSession{kMaxWindow, 0});
  }
  return out;
}

// The last byte of the record sits at bit 16, ahead of bytes 2 to 6. For example 0x03432020
// unpacks to {32, 32, 1, 0, 1, 0, 3, 1}, the default record.
std::array<std::uint8_t, 8> BlockAckState::unpackCapability(std::uint32_t packed) {
  std::array<std::uint8_t, 8> r{};
  r[0] = static_cast<std::uint8_t>(packed & 0xFF);
  r[1] = static_cast<std::uint8_t>((packed >> 8) & 0xFF);
  r[7] = static_cast<std::uint8_t>((packed >> 16) & 0x1);
  r[2] = static_cast<std::uint8_t>((packed >> 17) & 0x3);
  r[3] = static_cast<std::uint8_t>((packed >> 19) & 0x7);
  r[4] = static_cast<std::uint8_t>((packed >> 22) & 0x1);
  r[5] = static_cast<std::uint8_t>((packed >> 23) & 0x1);
  r[6] = static_cast<std::uint8_t>((packed >> 24) & 0x3);
  return r;
}

void BlockAckState::readScenario(const nlohmann::json& section) {
  if (!section.is_object()) return;
  if (auto it = section.find("peers"); it != section.end() && it->is_array()) {
    for (const auto& p : *it) {
      if (auto mac = macOf(p); mac && !contains(peers, *mac) && peers.size() < kKnownPeers) peers.push_back(*mac);
    }
  }
  if (auto it = section.find("sessions"); it != section.end() && it->is_array()) {
    for (const auto& s : *it) {
      auto mac = macOf(s.value("peer", nlohmann::json()));
      if (!mac) continue;
      const auto side = static_cast<std::uint8_t>(s.value("side", std::string("originator")) == "recipient");
      const auto tid = static_cast<std::uint8_t>(ScenarioInteger(s, "tid", 0));
      const auto window = static_cast<std::uint8_t>(ScenarioInteger(s, "window", kMaxWindow));
      // The peer has to be listed first, since add() gets no association here and refuses an
      // unknown peer. A session that add() refuses is skipped, but its peer stays listed.
      if (!contains(peers, *mac) && peers.size() < kKnownPeers) peers.push_back(*mac);
      add(side, *mac, tid, window, std::nullopt);
    }
  }
}

}  // namespace sim

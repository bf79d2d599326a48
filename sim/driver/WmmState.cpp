/*
 * Runs the direct-link table without a timer of its own. requestLink only enters a pending link;
 * settle, given the current tick, later establishes, expires or drops it. What links shows is
 * therefore only as fresh as the last settle. readScenario supplies the stations that will answer.
 */
#include "sim/driver/WmmState.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "sim/devices/ScenarioValue.h"

namespace sim {

bool WmmState::requestLink(const MacAddress& peer, std::uint16_t timeout, Millis now) {
  auto it = std::find_if(links.begin(), links.end(), [&](const DirectLink& l) { return l.peer == peer; });
  if (it != links.end()) {
    it->timeoutSeconds = timeout;
    // A pending link keeps its requestedAt, so asking again does not put off the end of its
    // handshake.
    if (it->established) it->establishedAt = now;
    return true;
  }
  if (links.size() >= kDirectLinks) return false;
  links.push_back({peer, timeout, now, false});
  return true;
}

bool WmmState::tearDown(const MacAddress& peer) {
  auto it = std::find_if(links.begin(), links.end(), [&](const DirectLink& l) { return l.peer == peer; });
  if (it == links.end()) return false;
  links.erase(it);
  return true;
}

void WmmState::settle(Millis now, bool associated) {
  const bool possible = associated && wmmOn && directLinkOn;
  std::erase_if(links, [&](DirectLink& l) {
    if (!possible) return true;  // a link lives only inside an associated WMM network
    if (!l.established) {
      if (now < l.requestedAt + kHandshakeMs) return false;
      l.established = std::find(dlsStations.begin(), dlsStations.end(), l.peer) != dlsStations.end();
      if (!l.established) return true;
      // Dated to the handshake's end, not to this call: requested at 1000 with timeout 5, a link
      // first settled at 7000 counts from 1300 and is erased at once, being past 6300.
      l.establishedAt = l.requestedAt + kHandshakeMs;
    }
    return l.timeoutSeconds != 0 && now >= l.establishedAt + Millis{l.timeoutSeconds} * 1000;
  });
}

void WmmState::readScenario(const nlohmann::json& adapter) {
  if (!adapter.is_object()) return;
  auto it = adapter.find("directLinkStations");
  if (it == adapter.end() || !it->is_array()) return;
  for (const auto& s : *it) {
    if (!s.is_string()) continue;
    if (auto bytes = ScenarioMac(s.get<std::string>()); bytes && bytes->size() == 6) {
      MacAddress mac{};
      std::copy(bytes->begin(), bytes->end(), mac.begin());
      dlsStations.push_back(mac);
    }
  }
}

}  // namespace sim

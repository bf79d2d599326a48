/*
 * Turns the access points in sight into the records a client lists: one per BSS, or one per
 * network. The network list is built in two passes, first grouping access points by SSID, type and
 * security, then adding an entry for each profile that is in sight or asked for by flag. Profile
 * entries come out ahead of the groups, and a network with a profile can appear in both.
 * ConnectPlanner supplies the compatibility test and the security attributes, so the list and a
 * connect attempt judge a profile alike.
 */
#include "sim/wlan/NetworkLists.h"

#include <algorithm>

#include "sim/wlan/ConnectPlanner.h"
#include "sim/wlan/WlanCodes.h"

namespace sim {

namespace {

using namespace sim::wlan;

// Rates are in units of 500 kb/s with a flag in the top bit, which is masked off: 0x96 and 0x16
// both count as 22, or 11 Mb/s.
bool hasRate(const AccessPoint& ap, std::uint8_t units) {
  return std::any_of(ap.rates.begin(), ap.rates.end(), [&](std::uint8_t r) { return (r & 0x7F) == units; });
}

bool hasOfdm(const AccessPoint& ap) {
  return std::any_of(ap.rates.begin(), ap.rates.end(), [](std::uint8_t r) {
    std::uint8_t v = r & 0x7F;
    // Anything but 1, 2, 5.5 and 11 Mb/s counts as an OFDM rate.
    return v != 2 && v != 4 && v != 11 && v != 22;
  });
}

// Available-network entries group by what a user would call one network.
struct GroupKey {
  Bytes ssid;  // empty for hidden networks
  int bssType;
  bool secured;
  DWORD auth;
  DWORD cipher;
  bool operator==(const GroupKey&) const = default;
};

// Hidden networks get an empty SSID, so those of the same type and security fall into one entry
// whatever their real names.
GroupKey keyOf(const AccessPoint& ap) {
  auto [auth, cipher] = NetworkLists::defaultSecurity(ap);
  return GroupKey{ap.hidden ? Bytes{} : ap.ssid, ap.adhoc ? kBssIndependent : kBssInfrastructure,
                  ap.security.privacy(), auth, cipher};
}

void addPhy(WlanNetworkRecord& n, DWORD phy) {
  if (std::find(n.phyTypes.begin(), n.phyTypes.end(), phy) == n.phyTypes.end()) n.phyTypes.push_back(phy);
}

}  // namespace

// The order matters: an HT access point also has the older rates, and on 5 GHz it must still
// report HT. The rates decide only for the rest.
DWORD NetworkLists::phyType(const AccessPoint& ap) {
  if (ap.ht) return kPhyHt;
  if (ap.is5GHz()) return kPhyOfdm;
  if (hasOfdm(ap)) return kPhyErp;
  if (hasRate(ap, 11) || hasRate(ap, 22)) return kPhyHrDsss;
  return kPhyDsss;
}

std::pair<DWORD, DWORD> NetworkLists::defaultSecurity(const AccessPoint& ap) {
  const ApSecurity& s = ap.security;
  // With both ciphers on offer CCMP wins, just as WPA2 wins over WPA below.
  DWORD cipher = s.ccmp ? kCipherCcmp : kCipherTkip;
  switch (s.auth) {
    case ApAuth::Personal:
      // An ad hoc cell without WPA2 has its own authentication code.
      if (ap.adhoc && !s.wpa2) return {kAuthWpaNone, cipher};
      return {s.wpa2 ? kAuthRsnaPsk : kAuthWpaPsk, cipher};
    case ApAuth::Enterprise:
      return {s.wpa2 ? kAuthRsna : kAuthWpa, cipher};
    case ApAuth::SharedKey:
      return {kAuthSharedKey, kCipherWep};
    case ApAuth::Open:
      break;
  }
  return {kAuthOpen, s.wep ? kCipherWep : kCipherNone};
}

ULONG NetworkLists::maxRateKbps(const AccessPoint& ap) {
  if (ap.ht) {
    int streams = 0;
    for (int i = 0; i < 4; ++i) {
      // Each non-zero byte among the first four counts as one stream.
      if (ap.ht->mcs[static_cast<std::size_t>(i)]) ++streams;
    }
    streams = std::max(streams, 1);
    // Short GI has a separate capability bit for each channel width, so the width picks the bit to
    // test.
    bool sgi = ap.ht->width40 ? (ap.ht->capabilities & 0x0040) : (ap.ht->capabilities & 0x0020);
    // MCS 7 per stream: 65 / 135 Mb/s (long GI), 72.2 / 150 Mb/s (short GI).
    ULONG perStream = ap.ht->width40 ? (sgi ? 150000u : 135000u) : (sgi ? 72200u : 65000u);
    // Two streams at 40 MHz with short GI give 2 * 150000 = 300000 kb/s.
    return perStream * static_cast<ULONG>(streams);
  }
  ULONG best = 0;
  // 0x6C is 108 units, or 54000 kb/s. No rates at all gives 0.
  for (std::uint8_t r : ap.rates) best = std::max<ULONG>(best, static_cast<ULONG>(r & 0x7F) * 500u);
  return best;
}

WlanBssRecord NetworkLists::bss(const AccessPoint& ap, const std::vector<DWORD>& phyTypes,
                                ULONGLONG seenAt, std::int64_t tickMs) {
  WlanBssRecord b;
  b.ssid = ap.hidden ? Bytes{} : ap.ssid;
  b.bssid = ap.bssid;
  b.bssType = ap.adhoc ? kBssIndependent : kBssInfrastructure;
  b.phyType = phyType(ap);
  auto it = std::find(phyTypes.begin(), phyTypes.end(), b.phyType);
  // The position in the interface's PHY list, or 0 when the type is not in it.
  b.phyId = it == phyTypes.end() ? 0 : static_cast<ULONG>(it - phyTypes.begin());
  b.rssi = ap.signalDbm;
  b.linkQuality = static_cast<ULONG>(ap.quality());
  b.beaconPeriod = ap.beaconPeriod;
  // The BSS's timer started some time before the machine did; each BSS at its own moment.
  ULONGLONG offset = (static_cast<ULONGLONG>(ap.bssid[4]) << 8 | ap.bssid[5]) * 1000003ull;
  // Milliseconds become microseconds. A negative tick is raised to 0 first, since the unsigned
  // cast would turn it into a huge number.
  b.timestamp = offset + static_cast<ULONGLONG>(std::max<std::int64_t>(tickMs, 0)) * 1000ull;
  b.hostTimestamp = seenAt;
  b.capability = ap.capability;
  b.centerFrequencyKhz = ap.centerFrequencyKhz();
  for (std::uint8_t r : ap.rates) {
    // Moves the flag from bit 7 to bit 15 and keeps the rate: 0x82 becomes 0x8002.
    b.rates.push_back(static_cast<USHORT>((r & 0x7F) | ((r & 0x80) ? 0x8000 : 0)));
  }
  return b;
}

std::vector<WlanNetworkRecord> NetworkLists::available(const std::vector<AccessPoint>& seen,
                                                       const std::vector<StoredProfile>& profiles,
                                                       const std::optional<Connected>& connected,
                                                       DWORD flags) {
  std::vector<WlanNetworkRecord> discovery;
  std::vector<GroupKey> keys;
  for (const AccessPoint& ap : seen) {
    GroupKey key = keyOf(ap);
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) {
      // keys and discovery grow together, so an index into one is valid for the other.
      keys.push_back(key);
      WlanNetworkRecord n;
      n.ssid = key.ssid;
      n.bssType = key.bssType;
      n.securityEnabled = key.secured;
      n.authAlgorithm = key.auth;
      n.cipherAlgorithm = key.cipher;
      discovery.push_back(n);
      // push_back may have moved the storage, so the iterator is taken again.
      it = keys.end() - 1;
    }
    WlanNetworkRecord& n = discovery[static_cast<std::size_t>(it - keys.begin())];
    ++n.bssidCount;
    addPhy(n, phyType(ap));
    n.signalQuality = std::max<ULONG>(n.signalQuality, static_cast<ULONG>(ap.quality()));
  }

  std::vector<WlanNetworkRecord> out;
  // Profiles first, in the user's preference order: each one whose network is in sight.
  for (const StoredProfile& p : profiles) {
    int type = p.parsed.connectionType == "IBSS" ? kBssIndependent : kBssInfrastructure;
    const AccessPoint* match = nullptr;
    for (const AccessPoint& ap : seen) {
      bool sameType = (ap.adhoc ? kBssIndependent : kBssInfrastructure) == type;
      // A hidden access point counts for a profile only if the profile is marked nonBroadcast.
      if (sameType && ap.ssid == p.parsed.ssid && (!ap.hidden || p.parsed.nonBroadcast) &&
          ConnectPlanner::compatible(p.parsed, ap)) {
        if (!match || ap.signalDbm > match->signalDbm) match = &ap;
      }
    }
    // Bit 0x1 lists ad hoc profiles and bit 0x2 manual non-broadcast ones even when nothing
    // matches; such entries are marked not connectable below.
    bool listAnyway = (type == kBssIndependent && (flags & 0x1)) ||
                      (p.parsed.nonBroadcast && p.parsed.connectionMode == "manual" && (flags & 0x2));
    if (!match && !listAnyway) continue;
    WlanNetworkRecord n;
    n.profileName = p.name;
    n.ssid = p.parsed.ssid;
    n.bssType = type;
    ConnectPlan attrs;
    ConnectPlanner::securityAttributes(p.parsed, attrs);
    n.securityEnabled = attrs.securityEnabled;
    n.authAlgorithm = attrs.authAlgorithm;
    n.cipherAlgorithm = attrs.cipherAlgorithm;
    n.flags = kNetworkHasProfile;
    if (match) {
      for (const AccessPoint& ap : seen) {
        // Looser than the match above: SSID, type and whether the network is secured are enough,
        // so an access point with another cipher still adds to the count and the signal quality.
        if (ap.ssid == n.ssid && (ap.adhoc ? kBssIndependent : kBssInfrastructure) == type &&
            ap.security.privacy() == n.securityEnabled) {
          ++n.bssidCount;
          addPhy(n, phyType(ap));
          n.signalQuality = std::max<ULONG>(n.signalQuality, static_cast<ULONG>(ap.quality()));
        }
      }
    } else {
      n.connectable = false;
      n.notConnectableReason = kReasonNetworkNotAvailable;
    }
    // A connection made through a profile marks that profile's entry and no discovery entry.
    if (connected && connected->profileName == p.name) n.flags |= kNetworkConnected;
    out.push_back(n);
  }
  for (WlanNetworkRecord& n : discovery) {
    // Only a connection without a profile is marked here, by SSID and type; security is not
    // compared, so groups that differ only in that are all marked.
    if (connected && connected->profileName.empty() && connected->ssid == n.ssid &&
        connected->bssType == n.bssType) {
      n.flags |= kNetworkConnected;
    }
    out.push_back(n);
  }
  return out;
}

}  // namespace sim

// The service's lists from the networks of its last scan: one BSS entry per access point or
// cell, and the available networks (one entry per SSID, BSS type and security, plus one more
// for each stored profile that matches a network in sight).
#pragma once

#include <optional>
#include <vector>

#include "sim/wlan/WlanRecords.h"
#include "sim/wlanprofiles/ProfileStore.h"

namespace sim {

class NetworkLists {
 public:
  // The PHY an access point runs: HT with 802.11n, else OFDM at 5 GHz, ERP with OFDM rates
  // at 2.4 GHz, HR-DSSS with the 5.5/11 Mb/s rates, else DSSS.
  static DWORD phyType(const AccessPoint& ap);
  // The default authentication and cipher algorithms a network advertises.
  static std::pair<DWORD, DWORD> defaultSecurity(const AccessPoint& ap);
  // The highest rate the AP offers, in kb/s (HT rates by streams and width).
  static ULONG maxRateKbps(const AccessPoint& ap);

  static WlanBssRecord bss(const AccessPoint& ap, const std::vector<DWORD>& phyTypes,
                           ULONGLONG seenAt, std::int64_t tickMs);

  struct Connected {
    Bytes ssid;
    int bssType = 1;
    std::wstring profileName;  // empty: connected without a profile
  };
  static std::vector<WlanNetworkRecord> available(const std::vector<AccessPoint>& seen,
                                                  const std::vector<StoredProfile>& profiles,
                                                  const std::optional<Connected>& connected,
                                                  DWORD flags);
};

}  // namespace sim

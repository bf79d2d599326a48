// The channels the adapter may use under its country-region word, for a network type and
// wireless mode. The region check at preparation, the scan-list aging and the profile editor
// all ask here.
#pragma once

#include <vector>

#include "platform/Platform.h"

inline constexpr int kNetworkTypeInfrastructure = 1;
inline constexpr int kMaxAllowedChannels = 38;

// 2.4 GHz first, then 5 GHz; networkType 1 is infrastructure, anything else ad hoc.
std::vector<int> AllowedChannels(int countryRegion, int chipFamily, int networkType,
                                 int infraMode, int adhocMode);

// The same for the adapter's current region word and chip family, one byte per channel into
// out (callers provide 64 bytes).
void BuildChannelList(int networkType, int infraMode, int adhocMode, BYTE* out, int* count);

// The ad hoc wireless mode the driver reports in its transmit configuration block.
void QueryAdhocWirelessMode(int* mode);

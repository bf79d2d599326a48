/*
 * Works out channel lists from tables of spans. The region word is split into a 2.4 GHz and a 5
 * GHz region, the network type and mode decide which bands count, and Band24 and Band5 pick the
 * spans that Append expands into channel numbers. BuildChannelList does this for the adapter's
 * current globals, and QueryAdhocWirelessMode reads an ad hoc mode from the driver.
 */
#include "profiles/AllowedChannels.h"

#include <map>

#include "controller/AdapterPreparation.h"
#include "controller/CoreGlobals.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"

namespace {

struct Span {
  int first;
  int last;
  int step;
};
using SpanList = std::vector<Span>;

void Append(std::vector<int>& out, const SpanList& spans) {
  for (const Span& s : spans) {
    for (int c = s.first; c <= s.last; c += s.step) out.push_back(c);
  }
}

// 2.4 GHz by region; the legacy families number their regions one step apart from the rest.
const std::map<int, SpanList> kLegacy24 = {
    {0, {{1, 11, 1}}},  {1, {{1, 11, 1}}},  {2, {{1, 13, 1}}}, {3, {{10, 11, 1}}},
    {4, {{10, 13, 1}}}, {5, {{14, 14, 1}}}, {6, {{1, 14, 1}}}, {7, {{3, 9, 1}}},
    {8, {{5, 13, 1}}},
};
// Regions 1 to 7 here hold what the legacy table has under 2 to 8: channel 14 alone is region 4
// here and region 5 there.
const std::map<int, SpanList> kCurrent24 = {
    {0, {{1, 11, 1}}}, {1, {{1, 13, 1}}},  {2, {{10, 11, 1}}}, {3, {{10, 13, 1}}},
    {4, {{14, 14, 1}}}, {5, {{1, 14, 1}}}, {6, {{3, 9, 1}}},   {7, {{5, 13, 1}}},
    {8, {{1, 11, 1}}},
};
const SpanList kDefault24 = {{1, 11, 1}};

const std::map<int, SpanList> kBand5 = {
    {1, {{36, 64, 4}, {100, 140, 4}}},
    {2, {{36, 64, 4}}},
    {3, {{52, 64, 4}, {149, 161, 4}}},
    {4, {{149, 165, 4}}},
    {5, {{149, 161, 4}}},
    {6, {{36, 48, 4}}},
    {7, {{36, 64, 4}, {100, 140, 4}, {149, 165, 4}}},
    {8, {{52, 64, 4}}},
};
const SpanList kDefault5 = {{36, 64, 4}, {149, 165, 4}};

SpanList Band24(int region, int family) {
  const std::map<int, SpanList>* table = NULL;
  // The family picks the table. A family in neither group gets no 2.4 GHz channels, while an
  // unlisted region gets 1 to 11.
  if (family == 0 || family == 1) table = &kLegacy24;
  else if (family >= 4 && family <= 8) table = &kCurrent24;
  else return {};
  auto it = table->find(region);
  return it != table->end() ? it->second : kDefault24;
}

SpanList Band5(int region, int family) {
  // Regions 9 and 10 depend on the chip family, so they are settled before the table, whose
  // default would otherwise answer for them.
  if (region == 9) {
    if (family == 4 || family == 5) return {{34, 46, 4}};
    if (family >= 6 && family <= 8) {
      return {{36, 64, 4}, {100, 116, 4}, {132, 140, 4}, {149, 165, 4}};
    }
    return {};
  }
  if (region == 10) {
    if (family == 4 || family == 5) return {{34, 48, 2}, {52, 64, 4}};
    return {};
  }
  auto it = kBand5.find(region);
  return it != kBand5.end() ? it->second : kDefault5;
}

bool IsFiveGhzMode(int mode) { return mode == 2 || mode == 3 || mode == 5 || mode == 8; }

}  // namespace

std::vector<int> AllowedChannels(int countryRegion, int chipFamily, int networkType,
                                 int infraMode, int adhocMode) {
  std::vector<int> channels;
  // 0x0105 gives 2.4 GHz region 5 and 5 GHz region 1; the top bit of each byte is dropped.
  int region24 = countryRegion & 0x7F;
  int region5 = (countryRegion >> 8) & 0x7F;
  bool infrastructure = networkType == kNetworkTypeInfrastructure;
  // Infrastructure mode 2 and ad hoc mode 3 use 5 GHz alone; the other modes in the with5 tests
  // use both bands.
  bool skip24 = infrastructure ? infraMode == 2 : adhocMode == 3;
  bool with5 = infrastructure ? IsFiveGhzMode(infraMode)
                              : (adhocMode == 3 || adhocMode == 4 || adhocMode == 5 ||
                                 adhocMode == 8);
  if (!skip24) Append(channels, Band24(region24, chipFamily));
  if (with5) Append(channels, Band5(region5, chipFamily));
  return channels;
}

void BuildChannelList(int networkType, int infraMode, int adhocMode, BYTE* out, int* count) {
  std::vector<int> channels =
      AllowedChannels(g_nCountryRegion, g_nChipFamily, networkType, infraMode, adhocMode);
  // The longest list the tables give is 14 + 24 = 38 channels, exactly the cap. A longer table
  // would lose its last 5 GHz channels here.
  int n = std::min(static_cast<int>(channels.size()), kMaxAllowedChannels);
  for (int i = 0; i < n; ++i) out[i] = static_cast<BYTE>(channels[i]);
  *count = n;
}

void QueryAdhocWirelessMode(int* mode) {
  // A failed query leaves the block as initialised here, so the mode reads 0, never stale
  // memory.
  BYTE block[32] = {0};
  ULONG returned = 0;
  QueryOid(OID_VENDOR2_TX_CONFIG, block, sizeof block, &returned);
  DWORD word = 0;
  memcpy(&word, block + 16, sizeof word);
  *mode = static_cast<int>(word);
}

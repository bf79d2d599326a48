// The aged scan list: how long a network that stops appearing stays, which channels keep it,
// the order of the merged list, duplicates and the 64 KB block; the two queries on it.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "controller/CHideDlg.h"
#include "controller/ScanLists.h"
#include "platform/ndis/BssidListCursor.h"
#include "profiles/AllowedChannels.h"
#include "sim/core/Clock.h"
#include "tests/decoder/BssRecordBuilder.h"

namespace {

using Records = std::vector<std::vector<BYTE>>;
constexpr int kAgeSeconds = 15;

std::vector<BYTE> Network(BYTE lastMacByte, ULONG frequencyKhz = 2437000, std::string_view ssid = "net",
                          std::size_t elementBytes = 0,
                          NDIS_802_11_NETWORK_INFRASTRUCTURE mode = Ndis802_11Infrastructure) {
  BssRecordFields f;
  f.lastMacByte = lastMacByte;
  f.frequencyKhz = frequencyKhz;
  f.ssid = ssid;
  f.mode = mode;
  f.elements.assign(elementBytes, 0xDD);
  return BuildBssRecord(f);
}

// The aged list as the merge leaves it, under the virtual clock.
class AgedList : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Clock::get().setVirtual();
    start = sim::Clock::get().tick();
  }
  void TearDown() override { sim::Clock::get().setReal(); }

  void Merge(const Records& fresh, const std::vector<int>& allowed = All24()) {
    const std::vector<BYTE> block = BuildBssList(fresh);
    MergeBlock(block, allowed);
  }
  void MergeBlock(const std::vector<BYTE>& block, const std::vector<int>& allowed = All24()) {
    std::vector<BYTE> channels(allowed.begin(), allowed.end());
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    MergeIntoAgedList(block.data(), aged.data(), stamps.data(), now, kAgeSeconds, channels.data(),
                      static_cast<int>(channels.size()), aged.data(), stamps.data());
  }
  void At(sim::Millis tick) { sim::Clock::get().advanceTo(start + tick); }

  // The last MAC byte of each aged entry, in order.
  std::vector<int> Macs() const {
    std::vector<int> out;
    BssidListCursor cursor(aged);
    for (std::span<const BYTE> r; cursor.next(r);) out.push_back(r.size() > 9 ? r[9] : -1);
    return out;
  }
  static std::vector<int> All24() {
    std::vector<int> c;
    for (int i = 1; i <= 14; ++i) c.push_back(i);
    return c;
  }

  std::vector<BYTE> aged = std::vector<BYTE>(kBssListBufferSize, 0);
  std::vector<FILETIME> stamps = std::vector<FILETIME>(kAgedBssSlots);
  sim::Millis start = 0;
};

// A network seen at 0 and missing from the scans at the given times (ms).
struct AgingCase {
  const char* name;
  std::vector<sim::Millis> merges;
  std::vector<bool> kept;  // after each merge
};
void PrintTo(const AgingCase& c, std::ostream* os) { *os << c.name; }

class AgedListAging : public AgedList, public ::testing::WithParamInterface<AgingCase> {};

TEST_P(AgedListAging, KeptFifteenSecondsThenDropped) {
  const AgingCase& c = GetParam();
  Merge({Network(1), Network(2)});
  for (std::size_t i = 0; i < c.merges.size(); ++i) {
    At(c.merges[i]);
    // Network 2 is still there at every scan and never ages.
    Merge({Network(2)});
    EXPECT_EQ(Macs(), c.kept[i] ? std::vector<int>({2, 1}) : std::vector<int>({2})) << "at " << c.merges[i] << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AgedListAging,
    ::testing::Values(AgingCase{"KeptJustUnder15s", {5000, 14999}, {true, true}},
                      AgingCase{"GoneAtTheFirstMergeAt15s", {14999, 15000}, {true, false}},
                      AgingCase{"GoneAtTheFirstMergeAfter15s", {10000, 40000}, {true, false}},
                      AgingCase{"GoneForGoodOnceDropped", {15000, 15001, 20000}, {false, false, false}},
                      // The stamps' low 32 bits wrap every 429.5 s: a network last seen longer
                      // ago than that must not look young again.
                      AgingCase{"GoneWhenTheLowWordWrapped", {434497}, {false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AgedList, FreshEntriesFirstThenSurvivorsInTheirOrder) {
  Merge({Network(1), Network(2), Network(3)});
  At(1000);
  Merge({Network(4), Network(2)});
  EXPECT_EQ(Macs(), (std::vector<int>{4, 2, 1, 3}));
  // Network 2 reappeared at 1 s: it takes the fresh stamp and outlives 1 and 3.
  At(15000);
  Merge({Network(4)});
  EXPECT_EQ(Macs(), (std::vector<int>{4, 2}));
  At(16000);
  Merge({Network(4)});
  EXPECT_EQ(Macs(), (std::vector<int>{4}));
}

// An aged entry stays only on a channel the region and wireless mode allow, however young.
struct ChannelCase {
  const char* name;
  ULONG frequencyKhz;
  int region;  // country-region word
  int wirelessMode;
  bool kept;
};
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class AgedListChannels : public AgedList, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(AgedListChannels, OnlyAllowedChannelsSurvive) {
  const ChannelCase& c = GetParam();
  const std::vector<int> allowed = AllowedChannels(c.region, 8, kNetworkTypeInfrastructure, c.wirelessMode, c.wirelessMode);
  Merge({Network(1, c.frequencyKhz)}, allowed);
  At(1000);
  Merge({}, allowed);
  EXPECT_EQ(Macs(), c.kept ? std::vector<int>{1} : std::vector<int>{});
  // A fresh entry is never filtered.
  Merge({Network(1, c.frequencyKhz)}, allowed);
  EXPECT_EQ(Macs(), std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AgedListChannels,
    ::testing::Values(ChannelCase{"Channel14AllowedInRegion5", 2484000, 0x0005, 0, true},
                      ChannelCase{"Channel14NotInRegion1", 2484000, 0x0001, 0, false},
                      ChannelCase{"Channel14GoneInA5GhzOnlyMode", 2484000, 0x0005, 2, false},
                      ChannelCase{"Channel36InAMixedMode", 5180000, 0x0005, 5, true},
                      ChannelCase{"Channel36NotInA24GhzMode", 5180000, 0x0005, 0, false},
                      ChannelCase{"FrequencyOfNoChannel", 2400000, 0x0005, 0, false},
                      ChannelCase{"JapanChannelNeverInTheLists", 5040000, 0x0A05, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AgedList, DuplicatesPassThroughAsTheScanGaveThem) {
  // The service may list one BSSID twice (two SSIDs of one radio): both stay, in order.
  Merge({Network(1, 2437000, "home"), Network(1, 2437000, "guest"), Network(2)});
  EXPECT_EQ(Macs(), (std::vector<int>{1, 1, 2}));
  At(1000);
  // Both aged copies of network 1 survive while it is missing...
  Merge({Network(2)});
  EXPECT_EQ(Macs(), (std::vector<int>{2, 1, 1}));
  // ...and both give way as soon as it is seen again, once.
  Merge({Network(1, 2437000, "home"), Network(2)});
  EXPECT_EQ(Macs(), (std::vector<int>{1, 2}));
}

TEST_F(AgedList, OnlyTheWholeMacMatchesAnAgedEntry) {
  // Aged networks whose MACs differ from the fresh one's in a single byte each, first to
  // last: none of them is the fresh network, so all survive; the one with its exact MAC goes.
  const std::vector<BYTE> fresh = Network(0x55);
  Records old;
  for (std::size_t byte = 0; byte < 6; ++byte) {
    std::vector<BYTE> r = fresh;
    r[4 + byte] ^= 0x01;
    old.push_back(r);
  }
  old.push_back(fresh);
  Merge(old);
  At(1000);
  Merge({fresh});
  std::vector<std::vector<BYTE>> macs;
  BssidListCursor cursor(aged);
  for (std::span<const BYTE> r; cursor.next(r);) macs.emplace_back(r.begin() + 4, r.begin() + 10);
  ASSERT_EQ(macs.size(), 7u);
  EXPECT_EQ(macs[0], std::vector<BYTE>(fresh.begin() + 4, fresh.begin() + 10));
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(macs[i + 1], std::vector<BYTE>(old[i].begin() + 4, old[i].begin() + 10)) << "byte " << i;
  }
}

TEST_F(AgedList, AFullListOfSurvivorsKeepsItsOrderWhateverTheFreshOrder) {
  // 200 networks, then a scan that sees every third of them again in reverse order: the
  // others survive in their old order behind the fresh ones.
  Records all;
  for (int i = 0; i < 200; ++i) all.push_back(Network(static_cast<BYTE>(i)));
  Merge(all);
  At(1000);
  Records fresh;
  std::vector<int> expected;
  for (int i = 199; i >= 0; --i) {
    if (i % 3 == 0) fresh.push_back(all[static_cast<std::size_t>(i)]), expected.push_back(i);
  }
  for (int i = 0; i < 200; ++i) {
    if (i % 3 != 0) expected.push_back(i);
  }
  Merge(fresh);
  EXPECT_EQ(Macs(), expected);
}

TEST_F(AgedList, SurvivorsThatDoNotFitThe64KbBlockAreDropped) {
  Merge({Network(1, 2437000, "big", 2000), Network(2), Network(3, 2437000, "mid", 600)});
  At(1000);
  // A fresh list that leaves 1000 bytes free: the 2000-byte survivor does not fit, the two
  // smaller ones after it still do (116 + 600 + 116 = 832 bytes).
  Records fresh;
  std::size_t used = sizeof(ULONG);
  for (BYTE mac = 10;; ++mac) {
    std::size_t room = kBssListBufferSize - used - 1000;
    if (room < kNdisBssidExFixedSize) break;
    std::size_t elements = std::min<std::size_t>(room - kNdisBssidExFixedSize, 3000);
    fresh.push_back(Network(mac, 2437000, "filler", elements));
    used += fresh.back().size();
  }
  ASSERT_EQ(used, kBssListBufferSize - 1000);
  Merge(fresh);
  std::vector<int> macs = Macs();
  ASSERT_EQ(macs.size(), fresh.size() + 2);
  EXPECT_EQ(std::vector<int>(macs.end() - 2, macs.end()), (std::vector<int>{2, 3}));
  BssidListCursor cursor(aged);
  for (std::span<const BYTE> r; cursor.next(r);) {
  }
  EXPECT_EQ(cursor.offset(), kBssListBufferSize - 1000 + 832);
}

TEST_F(AgedList, NeverMoreEntriesThanStampSlots) {
  // Records shorter than the fixed part can only come from a broken list, but even then the
  // merge keeps to its 1024 stamp slots.
  std::vector<BYTE> block(kBssListBufferSize, 0);
  const ULONG count = 2000;
  std::memcpy(block.data(), &count, sizeof count);
  for (ULONG i = 0; i < count; ++i) {
    const ULONG length = 32;
    std::memcpy(block.data() + sizeof(ULONG) + i * length, &length, sizeof length);
  }
  MergeBlock(block);
  EXPECT_EQ(BssidListCursor(aged).count(), static_cast<ULONG>(kAgedBssSlots));
  EXPECT_EQ(Macs().size(), static_cast<std::size_t>(kAgedBssSlots));
}

// ---- Queries on the aged list ---------------------------------------------------------------------

class AgedListQueries : public ::testing::Test {
 protected:
  void SetUp() override { AllocateScanLists(); }
  void TearDown() override { FreeScanLists(); }
  void Use(const Records& records) {
    const std::vector<BYTE> block = BuildBssList(records);
    std::memcpy(g_pAgedBssList, block.data(), block.size());
  }
  CHideDlg controller;
};

TEST_F(AgedListQueries, FrequencyOfTheFirstEntryWithTheBssid) {
  Use({Network(1, 5180000), Network(2, 2462000), Network(2, 2412000)});
  const BYTE second[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 2};
  const BYTE missing[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 9};
  EXPECT_EQ(controller.GetBssFrequency(second), 2462000u);
  EXPECT_EQ(controller.GetBssFrequency(missing), 2412000u);
}

struct AdhocCase {
  const char* name;
  ULONG length;
  const char* ssid;
  BOOL found;
};
void PrintTo(const AdhocCase& c, std::ostream* os) { *os << c.name; }

class AdhocSsidInBssList : public AgedListQueries, public ::testing::WithParamInterface<AdhocCase> {};

TEST_P(AdhocSsidInBssList, MatchesTheFirstBytesOfAnAdhocSsid) {
  const AdhocCase& c = GetParam();
  Use({Network(1, 2437000, "infra-net"), Network(2, 2437000, "abcdef", 0, Ndis802_11IBSS)});
  BYTE ssid[32] = {0};
  std::memcpy(ssid, c.ssid, std::strlen(c.ssid));
  EXPECT_EQ(controller.IsAdhocSsidInBssList(c.length, ssid), c.found);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdhocSsidInBssList,
                         ::testing::Values(AdhocCase{"PrefixMatches", 3, "abc", TRUE},
                                           AdhocCase{"WholeName", 6, "abcdef", TRUE},
                                           AdhocCase{"DifferentName", 3, "abd", FALSE},
                                           AdhocCase{"InfrastructureIsNotAdhoc", 5, "infra", FALSE},
                                           AdhocCase{"LengthPastTheSsidField", 33, "abc", FALSE}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The scan lists' further paths on the running program: the driver's own list kept on the
// allowed channels, the plain copy into the aged list, the HT question by MAC, and the
// controller's profile store.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <vector>

#include "controller/AdapterPreparation.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/ChannelTable.h"
#include "controller/ScanLists.h"
#include "controller/SingleSignOnCheck.h"
#include "nativewifi/CWlanProfileStore.h"
#include "profiles/AllowedChannels.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

using Mac = std::array<BYTE, 6>;

// Exercises the scan lists in two ways: on a block built by hand, and inside the started program,
// where a fresh process keeps changed globals from leaking into other tests. Entries turns a raw
// block into MACs and frequencies in list order, so the tests compare content and order without
// touching record offsets. The tests on the running program start the harness, check that it runs,
// let simulated time pass so that a scan can fill g_pBssList, then call one list operation and
// inspect g_pBssList or g_pAgedBssList. The merge test also depends on exact clock times around
// the moment a network vanishes.
struct Entry {
  Mac mac;
  DWORD frequency;
};

// The MACs and centre frequencies of a list block, in order.
std::vector<Entry> Entries(const BYTE* list) {
  std::vector<Entry> out;
  ULONG count = 0;
  memcpy(&count, list, 4);
  // The block starts with a 4-byte count, and records of varying size follow, each beginning with
  // its own length.
  size_t at = 4;
  for (ULONG i = 0; i < count; ++i) {
    ULONG length = 0;
    memcpy(&length, list + at, 4);
    // A length below 4 does not even cover the length field, and zero would leave the walk
    // standing on the same record. A record reaching past the block also ends the walk, so a
    // damaged list yields the entries before the damage.
    if (length < 4 || at + length > kBssListBufferSize) break;
    Entry e{};
    memcpy(e.mac.data(), list + at + 4, 6);
    memcpy(&e.frequency, list + at + 72, 4);
    out.push_back(e);
    at += length;
  }
  return out;
}

// A record of 120 bytes with that MAC and frequency and no elements.
void AppendRecord(std::vector<BYTE>& list, BYTE last, DWORD frequency) {
  // The list must already hold its 4-byte count, because the record goes at the vector's end and
  // the count at the front is then raised by one. The last MAC byte is what tells the records
  // apart in the expectations.
  std::vector<BYTE> r(120, 0);
  const ULONG length = 120;
  memcpy(r.data(), &length, 4);
  r[4] = 0x02;
  r[9] = last;
  memcpy(r.data() + 72, &frequency, 4);
  list.insert(list.end(), r.begin(), r.end());
  ULONG count = 0;
  memcpy(&count, list.data(), 4);
  ++count;
  memcpy(list.data(), &count, 4);
}

TEST(FilterBssListByChannels, KeepsTheEntriesOnAllowedChannelsInOrder) {
  std::vector<BYTE> list(4, 0);
  AppendRecord(list, 1, 2412000);   // channel 1
  AppendRecord(list, 2, 2484000);   // channel 14
  AppendRecord(list, 3, 5180000);   // channel 36
  AppendRecord(list, 4, 2417500);   // no channel of the table
  AppendRecord(list, 5, 2437000);   // channel 6
  // Growing to full size has to follow the appends, which insert at the vector's end. The filler
  // is nonzero so that the later check for zeros proves the filter cleared the tail.
  list.resize(kBssListBufferSize, 0xEE);  // whatever lay past the records
  const BYTE allowed[] = {1, 6, 11, 36};
  FilterBssListByChannels(list.data(), allowed, 4);
  const std::vector<Entry> kept = Entries(list.data());
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].mac[5], 1);
  EXPECT_EQ(kept[1].mac[5], 3);
  EXPECT_EQ(kept[2].mac[5], 5);
  // Three records of 120 bytes after the count end at offset 4 + 360 = 364, and every byte from
  // there on must be zero.
  EXPECT_TRUE(std::all_of(list.begin() + 4 + 3 * 120, list.end(), [](BYTE b) { return b == 0; }))
      << "the rest of the block is cleared";

  // This runs on the block already filtered, so three entries are there to be removed when the
  // count of allowed channels is 0.
  FilterBssListByChannels(list.data(), allowed, 0);
  EXPECT_TRUE(Entries(list.data()).empty()) << "no allowed channel keeps nothing";
}

// The frequency must equal a table entry exactly. The -1 for an unknown one can never equal a BYTE
// in the allowed list, so such an entry fails the caller's expectation instead of slipping
// through.
int ChannelOf(DWORD kHz) {
  for (int i = 0; i < g_nChannelFreqCount; ++i) {
    if (g_ChannelFreqTable[i].uFreqKHz == kHz) return g_ChannelFreqTable[i].nChannel;
  }
  return -1;
}

// The default machine and a network on channel 14, which no region of this adapter allows in
// its mode.
// A network on channel 14, which the adapter hears in its region of channels 1 to 14.
nlohmann::json ScenarioWithChannel14() {
  nlohmann::json scenario = testsupport::DefaultScenario();
  // The adapter is picked by its position in the default scenario. The JSON operator creates
  // missing members silently, so a reordered device list would raise no error here and the region
  // would land on another entry.
  scenario["devices"]["net"][2]["driverKey"]["CountryRegion"] = "5";
  scenario["world"]["networks"].push_back({{"id", "japan"},
                                           {"ssid", "Kanto-14"},
                                           {"bssid", "00-11-22-33-44-0E"},
                                           {"channel", 14},
                                           {"signal", -50},
                                           {"security", {{"type", "open"}}}});
  return scenario;
}

TEST(ScanListExtras, TheDriversListIsKeptOnAllowedChannelsAndComesFirstInTheAgedList) {
  RunInFreshProcess([] {
    ProgramHarness h(ScenarioWithChannel14());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    h.Advance(6000);
    // The program's own list stops at 13 while the adapter still hears 14.
    g_nCountryRegion = 1;
    BYTE allowed[64] = {};
    int allowedCount = 0;
    // The test works out the allowed channels itself, after lowering the region, so that it can
    // judge the refreshed list independently. If channel 14 were still in them, its absence later
    // would prove nothing.
    BuildChannelList(kNetworkTypeInfrastructure, g_nWirelessMode, g_nWirelessMode, allowed, &allowedCount);
    ASSERT_EQ(std::count(allowed, allowed + allowedCount, 14), 0) << "the test needs channel 14 disallowed";

    g_pHideDlg->RefreshBssListByOid();
    const std::vector<Entry> fresh = Entries(g_pBssList);
    // An empty list would pass the loop below without checking anything.
    ASSERT_FALSE(fresh.empty());
    std::set<Mac> macs;
    for (const Entry& e : fresh) {
      const int channel = ChannelOf(e.frequency);
      EXPECT_NE(std::count(allowed, allowed + allowedCount, channel), 0) << "channel " << channel;
      macs.insert(e.mac);
    }
    EXPECT_EQ(macs.count(Mac{0x00, 0x11, 0x22, 0x33, 0x44, 0x0E}), 0u);
    EXPECT_EQ(macs.count(Mac{0x00, 0x1F, 0x3A, 0x52, 0x7C, 0x10}), 1u) << "the home network on channel 6";
    const std::vector<Entry> aged = Entries(g_pAgedBssList);
    // The aged list may be longer, since older entries can follow the fresh ones. The size is
    // asserted first because the loop indexes both lists by the same position.
    ASSERT_GE(aged.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(aged[i].mac, fresh[i].mac) << i;
    h.Stop();
  });
}

TEST(ScanListExtras, ThePlainCopyTakesTheServicesListUnchangedAndIsHtBssReadsIt) {
  RunInFreshProcess([] {
    ProgramHarness h(ScenarioWithChannel14());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    h.Advance(6000);
    g_pHideDlg->CopyBssListToAged();
    // The comparison covers the whole buffer, including the bytes behind the last record, not just
    // the entries.
    EXPECT_EQ(memcmp(g_pAgedBssList, g_pBssList, kBssListBufferSize), 0);
    std::set<Mac> macs;
    for (const Entry& e : Entries(g_pAgedBssList)) macs.insert(e.mac);
    EXPECT_EQ(macs.count(Mac{0x00, 0x11, 0x22, 0x33, 0x44, 0x0E}), 1u) << "no channel filter on the copy";

    const BYTE home[6] = {0x00, 0x1F, 0x3A, 0x52, 0x7C, 0x10};      // 802.11n
    const BYTE library[6] = {0x00, 0x1D, 0x7E, 0x2B, 0x63, 0x90};   // no HT elements
    const BYTE nowhere[6] = {0x00, 0x00, 0x5E, 0x00, 0x53, 0x01};
    // These questions come after the copy because the answer is looked up in the aged list. FALSE
    // covers both a listed network without HT elements and a MAC that is not listed, so a caller
    // cannot tell the two apart.
    EXPECT_TRUE(IsHtBss(home));
    EXPECT_FALSE(IsHtBss(library));
    EXPECT_FALSE(IsHtBss(nowhere));
    h.Stop();
  });
}

TEST(ScanListExtras, TheControllerExposesTheManagersProfileStore) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    ASSERT_NE(g_pHideDlg->m_pProfileStore, nullptr);
    // Comparing the pointers shows that both names lead to one store object, not to two stores
    // with equal content.
    EXPECT_EQ(g_pHideDlg->m_pProfileStore, g_pHideDlg->m_NativeWifi.ProfileStore());
    EXPECT_FALSE(g_pHideDlg->m_pProfileStore->ProfileExists("No Such Network"));
    h.Stop();
  });
}

TEST(SingleSignOnCheck, AnswersNoSavedPasswordWhateverTheKeyHolds) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    // This has to run before the key is created below, as it covers the case of a missing key.
    EXPECT_EQ(CheckSsoSavedPassword(), 0) << "no key";
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSsoWinlogonKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              NULL, &key, NULL),
              ERROR_SUCCESS);
    // The size of 2 counts the digit and its terminating zero.
    RegSetValueExA(key, "SSOEnable", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2);
    RegSetValueExA(key, "SavedPassword", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2);
    RegCloseKey(key);
    EXPECT_EQ(CheckSsoSavedPassword(), 0);
    h.Stop();
  });
}

}  // namespace

namespace {

bool HasMac(const BYTE* list, const Mac& mac) {
  for (const Entry& e : Entries(list)) {
    if (e.mac == mac) return true;
  }
  return false;
}

// The merge on the running program: the service's fresh list first, then what it no longer
// reports for as long as it is younger than 15 s.
TEST(MergeBssList, KeepsANetworkThatWentAwayForFifteenSeconds) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    constexpr sim::Millis kGoneAt = 60000;
    scenario["timeline"] = nlohmann::json::array({{{"at", kGoneAt}, {"event", "apDisappears"}, {"ap", "cafe"}}});
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    const Mac cafe = {0x00, 0x13, 0x10, 0x9E, 0x4F, 0x77};
    // The wait between the scan request and the merge gives the service time to deliver results;
    // merging at once would work on the previous list.
    auto scanAndMerge = [&h] {
      g_pHideDlg->m_NativeWifi.Scan();
      h.Advance(3000);
      g_pHideDlg->MergeBssList();
    };
    // Guarantees that the next advance is a positive span: the start tick must lie more than 8 s
    // before the network goes, and the advance aims at 4 s before.
    ASSERT_LT(sim::Clock::get().tick() + 8000, kGoneAt) << "the program took longer to start than the test expects";
    // The last merge that sees it ends just before it goes.
    h.Advance(kGoneAt - 4000 - sim::Clock::get().tick());
    // The scan starts at 56000 and the merge follows at 59000, one second before the network
    // disappears at 60000.
    scanAndMerge();
    ASSERT_TRUE(HasMac(g_pBssList, cafe));
    ASSERT_TRUE(HasMac(g_pAgedBssList, cafe));
    const std::vector<Entry> fresh = Entries(g_pBssList);
    const std::vector<Entry> aged = Entries(g_pAgedBssList);
    ASSERT_GE(aged.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(aged[i].mac, fresh[i].mac) << "fresh entries first, " << i;

    // Moves from 59000 to 61000, so the next merge comes at 64000, when the network was last seen
    // 4 to 5 s ago and is still under the limit.
    h.Advance(kGoneAt - sim::Clock::get().tick() + 1000);
    scanAndMerge();
    EXPECT_FALSE(HasMac(g_pBssList, cafe)) << "the service no longer reports it";
    EXPECT_TRUE(HasMac(g_pAgedBssList, cafe)) << "still young";
    const std::vector<Entry> later = Entries(g_pAgedBssList);
    EXPECT_EQ(later.back().mac, cafe) << "kept entries follow the fresh ones";

    // Moves to 76000, with the merge at 79000. The network is then at least 19 s old, clearly
    // beyond 15 s.
    h.Advance(12000);
    scanAndMerge();
    EXPECT_FALSE(HasMac(g_pAgedBssList, cafe)) << "15 s after it was last seen it goes";
    h.Stop();
  });
}

}  // namespace

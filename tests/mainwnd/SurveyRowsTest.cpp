// The site survey's rows and its re-sorting of the aged scan list.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "controller/ChannelTable.h"
#include "controller/CoreGlobals.h"
#include "controller/ScanLists.h"
#include "mainwnd/CLinkStatusDlg.h"
#include "mainwnd/CPageGeneralDlg.h"
#include "mainwnd/SurveyRows.h"
#include "tests/decoder/BssRecordBuilder.h"

namespace {

// Builds scan lists in memory from short descriptions, runs the sorter or the row builder on them
// and compares the resulting rows. List() numbers the records through the last MAC byte, and
// Order() prints that byte beside the SSID, so a test can follow a record wherever sorting puts
// it. The last tests check the formatting of rates, channels and throughput on fixed values.
struct Net {
  const char* ssid;
  LONG rssi;
  ULONG frequencyKhz;
};

// MAC bytes count from 1 in the order given, so a record's last byte is its original index plus
// one; the sort checks depend on this.
std::vector<BYTE> List(const std::vector<Net>& nets) {
  std::vector<std::vector<BYTE>> records;
  BYTE mac = 1;
  for (const Net& n : nets) {
    records.push_back(BuildBssRecord({.ssid = n.ssid, .lastMacByte = mac++, .frequencyKhz = n.frequencyKhz, .rssi = n.rssi}));
  }
  return BuildBssList(records);
}

// The SSIDs of a block in order, with the last byte of each MAC to tell equal names apart.
std::vector<std::string> Order(const std::vector<BYTE>& block) {
  std::vector<SurveyRow> rows;
  BuildSurveyRows(block.data(), block.size(), &rows);
  std::vector<std::string> out;
  for (const SurveyRow& r : rows) out.push_back(std::string(r.Ssid) + "/" + std::to_string(r.Bssid[5]));
  return out;
}

// Each expected string is the SSID, a slash and the record's original position counted from 1, as
// Order() prints it.
struct SortCase {
  const char* name;
  int mode;
  std::vector<Net> nets;
  std::vector<std::string> expected;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SurveySort : public ::testing::TestWithParam<SortCase> {};

TEST_P(SurveySort, OrdersTheAgedListAndKeepsEqualKeysInTheirOrder) {
  const SortCase& c = GetParam();
  std::vector<BYTE> block = List(c.nets);
  // One stamp per slot of the aged list, not per record; the slots past the records stay zero.
  std::vector<FILETIME> stamps(kAgedBssSlots);
  for (std::size_t i = 0; i < c.nets.size(); ++i) stamps[i].dwLowDateTime = static_cast<DWORD>(100 + i);
  SortAgedBssList(block.data(), block.size(), stamps.data(), kAgedBssSlots, c.mode);
  EXPECT_EQ(Order(block), c.expected);
  // Each stamp moves with its record (records were stamped 100 + their first position).
  std::vector<SurveyRow> rows;
  BuildSurveyRows(block.data(), block.size(), &rows);
  // In SsidIgnoresCase the first row after sorting is A with MAC byte 2, so its stamp must be 100
  // + 2 - 1 = 101, the one given to index 1.
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(stamps[i].dwLowDateTime, 100u + rows[i].Bssid[5] - 1);
}

// The cases include ties, which show that the sort is stable: "A" and "a" compare equal and stay 2
// before 3, and x and z, both at -70, stay 1 before 3.
INSTANTIATE_TEST_SUITE_P(
    Modes, SurveySort,
    ::testing::Values(
        SortCase{"SsidIgnoresCase", kSortBySsid,
                 {{"b", -50, 2437000}, {"A", -50, 2437000}, {"a", -50, 2437000}, {"C", -50, 2437000}},
                 {"A/2", "a/3", "b/1", "C/4"}},
        SortCase{"SameSsidKeepsListOrder", kSortBySsid,
                 {{"Home", -70, 2437000}, {"Cafe", -50, 2437000}, {"Home", -40, 2412000}},
                 {"Cafe/2", "Home/1", "Home/3"}},
        SortCase{"SignalStrongestFirst", kSortBySignal,
                 {{"x", -70, 2437000}, {"y", -40, 2437000}, {"z", -70, 2437000}},
                 {"y/2", "x/1", "z/3"}},
        SortCase{"ChannelAscending", kSortByChannel,
                 {{"six", -50, 2437000}, {"one", -50, 2412000}, {"also-six", -50, 2437000}},
                 {"one/2", "six/1", "also-six/3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SurveySort, PlacesEveryEntryOfALongList) {
  std::vector<Net> nets;
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    names.push_back("n" + std::to_string(1000 + i));
    // Only the signal is used from nets here; the SSIDs come from names. Signals run from -50 to
    // -89 and repeat every 40 entries, so the list is full of ties.
    nets.push_back({nullptr, -50 - i % 40, 2437000});
  }
  std::vector<std::vector<BYTE>> records;
  for (int i = 0; i < 300; ++i) {
    // The MAC byte wraps after 255, so entry 256 gets 0 again and the byte no longer identifies a
    // record; the checks below use only the row count and the signal.
    records.push_back(BuildBssRecord({.ssid = names[static_cast<std::size_t>(i)], .lastMacByte = static_cast<BYTE>(i),
                                      .rssi = nets[static_cast<std::size_t>(i)].rssi}));
  }
  std::vector<BYTE> block = BuildBssList(records);
  std::vector<FILETIME> stamps(kAgedBssSlots);
  SortAgedBssList(block.data(), block.size(), stamps.data(), kAgedBssSlots, kSortBySignal);
  std::vector<SurveyRow> rows;
  BuildSurveyRows(block.data(), block.size(), &rows);
  ASSERT_EQ(rows.size(), 300u);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].Rssi, rows[i].Rssi);
}

TEST(SurveyRows, ReadTheEntryFieldsAndSkipAMalformedRecord) {
  // The channel numbers are global state, so each test that expects "J8" sets the base and builds
  // them itself instead of relying on another test having run.
  g_nJapanChannelBase = 200;
  InitJapanChannelNumbers();
  std::vector<BYTE> broken = BuildBssRecord({.ssid = "broken"});
  // An element area longer than the record: the record is skipped, the next one still found.
  reinterpret_cast<NDIS_WLAN_BSSID_EX*>(broken.data())->IELength = 500;
  std::vector<BYTE> japan = BuildBssRecord({.ssid = "Japan", .lastMacByte = 7, .frequencyKhz = 5040000, .rssi = -150});
  std::vector<BYTE> block = BuildBssList({broken, japan});
  std::vector<SurveyRow> rows;
  BuildSurveyRows(block.data(), block.size(), &rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::string(rows[0].Ssid), "Japan");
  EXPECT_EQ(std::string(rows[0].Channel), "J8");
  // The offset counts from the start of the block: the leading ULONG count, then the skipped
  // record, whose bytes still take up space.
  EXPECT_EQ(rows[0].nEntryOffset, sizeof(ULONG) + broken.size());
  // An open network: no security mark.
  EXPECT_EQ(rows[0].Secured, 0);
  EXPECT_EQ(rows[0].Wps, 0);
  EXPECT_EQ(rows[0].Ht, 0);
}

TEST(SurveyRows, UnknownFrequencyHasNoChannelText) { EXPECT_EQ(std::string(SurveyChannelText(1234)), ""); }

struct RssiCase {
  LONG dbm;
  int kept;
};

// Readings from -100 to 100 dBm are kept; anything beyond is clamped, never wrapped round
// into a strong signal.
TEST(SurveyRows, SignalOutsideTheRangeIsClamped) {
  // Cut down to a signed byte, -150 would become 106 and -250 would become 6. 120 does fit a byte,
  // so it tests the upper limit of 100 itself.
  for (const RssiCase& c : {RssiCase{-75, -75}, RssiCase{-100, -100}, RssiCase{-150, -100}, RssiCase{-250, -100},
                            RssiCase{120, 100}}) {
    std::vector<BYTE> block = BuildBssList({BuildBssRecord({.rssi = c.dbm})});
    std::vector<SurveyRow> rows;
    BuildSurveyRows(block.data(), block.size(), &rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Rssi, c.kept) << c.dbm;
  }
}

TEST(AccessPointGeneralPage, RatesAndChannelTexts) {
  g_nJapanChannelBase = 200;
  InitJapanChannelNumbers();
  std::vector<BYTE> record = BuildBssRecord({});
  NDIS_WLAN_BSSID_EX* entry = reinterpret_cast<NDIS_WLAN_BSSID_EX*>(record.data());
  // Rates are in units of 500 kbps, so 11 gives 5.5 and 12 gives 6. They print in stored order,
  // which leaves 6 after 11, and the zero bytes filling the array add no text.
  const BYTE rates[16] = {2, 4, 11, 22, 12};
  std::memcpy(entry->SupportedRates, rates, sizeof rates);
  EXPECT_EQ(std::string(CPageGeneralDlg::FormatRates(*entry)), "1, 2, 5.5, 11, 6");
  EXPECT_EQ(std::string(CPageGeneralDlg::FormatChannel(2437000)), "6 <--> 2437 MHz");
  EXPECT_EQ(std::string(CPageGeneralDlg::FormatChannel(5040000)), "J8 <--> 5040 MHz");
  EXPECT_EQ(std::string(CPageGeneralDlg::FormatChannel(1234)), "");
}

TEST(LinkStatusThroughput, CountersWrapAndTextsSwitchUnits) {
  EXPECT_EQ(std::string(CLinkStatusDlg::FormatThroughput(1.0)), "1.000 Mbps");
  EXPECT_EQ(std::string(CLinkStatusDlg::FormatThroughput(0.5)), "500.000 Kbps");
  // 0xFFFFFF00 to 0x100 is 512 bytes in a 2 s period.
  EXPECT_EQ(std::string(CLinkStatusDlg::FormatThroughput(ByteCountToMbps(0xFFFFFF00u, 0x100u))), "2.048 Kbps");
}

}  // namespace

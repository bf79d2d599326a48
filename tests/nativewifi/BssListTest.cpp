// The scan list built from the service's available networks and BSS entries.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "nativewifi/CBssListBuilder.h"
#include "nativewifi/CNativeWifi.h"
#include "nativewifi/CWlanProfileStore.h"
#include "tests/nativewifi/NativeWifiMachine.h"

namespace nativewifi_test {
namespace {

using Bytes = std::vector<BYTE>;

// Copies the bytes because an offset into the vector need not be aligned for a DWORD. The caller
// must make sure that at + 4 is within the buffer.
void PutU32(Bytes& b, std::size_t at, DWORD v) { std::memcpy(&b[at], &v, 4); }

// One record as the list lays it out, written here from the entry field by field.
Bytes ExpectedRecord(const WLAN_BSS_ENTRY& e, const BYTE* ies) {
  // A fixed part of 116 bytes is followed by the information elements, so 20 bytes of them make a
  // record of 136. Starting from zeros keeps the fields not set below, and the unused SSID bytes,
  // at zero.
  Bytes r(116 + e.ulIeSize, 0);
  PutU32(r, 0, static_cast<DWORD>(r.size()));
  std::memcpy(&r[4], e.dot11Bssid, 6);
  PutU32(r, 12, e.dot11Ssid.uSSIDLength);
  std::memcpy(&r[16], e.dot11Ssid.ucSSID, e.dot11Ssid.uSSIDLength);
  // Bit 4 of the capability field is the privacy bit: 0x0411 >> 4 is 0x41, and its lowest bit
  // gives 1.
  PutU32(r, 48, (e.usCapabilityInformation >> 4) & 1);
  PutU32(r, 52, static_cast<DWORD>(e.lRssi));
  DWORD type = 5;
  if (e.dot11BssPhyType == 4) type = 2;
  if (e.dot11BssPhyType == 5) type = 1;
  if (e.dot11BssPhyType == 6) type = 3;
  // This PHY type is used in both bands, so the centre frequency in kHz decides: 5180000 gives 2,
  // while 2484000 itself still gives 3.
  if (e.dot11BssPhyType == 7) type = e.ulChCenterFrequency > 2484000 ? 2 : 3;
  PutU32(r, 56, type);
  PutU32(r, 64, e.usBeaconPeriod);
  PutU32(r, 72, e.ulChCenterFrequency);
  PutU32(r, 92, e.dot11BssType == 1 ? 1 : e.dot11BssType == 2 ? 0 : 2);
  std::size_t stored = 0;
  // The set's length is in bytes and each rate takes two, hence the halving. The top bit only
  // marks a basic rate and is masked off, so 0x8002 is stored as 2, which is 1 Mb/s in
  // half-megabit units. Zero rates use up no slot, and at most 16 are kept.
  for (ULONG i = 0; i < e.wlanRateSet.uRateSetLength / 2 && stored < 16; ++i) {
    const USHORT rate = e.wlanRateSet.usRateSet[i] & 0x7FFF;
    if (rate) r[96 + stored++] = static_cast<BYTE>(rate);
  }
  PutU32(r, 112, e.ulIeSize);
  if (e.ulIeSize) std::memcpy(&r[116], ies, e.ulIeSize);
  return r;
}

// The list the program should hold, built from the service's answers on a handle of our own.
Bytes ExpectedList(const GUID& guid, std::size_t* networks, std::size_t* entries) {
  // Reserves the leading count, which is filled in once the number of distinct records is known.
  Bytes list(4, 0);
  HANDLE h = NULL;
  DWORD negotiated = 0;
  EXPECT_EQ(WlanOpenHandle(2, NULL, &negotiated, &h), 0u);
  PWLAN_AVAILABLE_NETWORK_LIST available = NULL;
  EXPECT_EQ(WlanGetAvailableNetworkList(h, &guid, 0, NULL, &available), 0u);
  std::vector<std::vector<BYTE>> macs;
  DWORD count = 0;
  *networks = available->dwNumberOfItems;
  *entries = 0;
  for (DWORD n = 0; n < available->dwNumberOfItems; ++n) {
    const WLAN_AVAILABLE_NETWORK& net = available->Network[n];
    PWLAN_BSS_LIST bss = NULL;
    if (WlanGetNetworkBssList(h, &guid, &net.dot11Ssid, net.dot11BssType, net.bSecurityEnabled, NULL, &bss)) continue;
    for (DWORD i = 0; i < bss->dwNumberOfItems; ++i) {
      const WLAN_BSS_ENTRY& e = bss->wlanBssEntries[i];
      // Counted before the duplicate check, so this total includes repeats that get no record of
      // their own.
      ++*entries;
      std::vector<BYTE> mac(e.dot11Bssid, e.dot11Bssid + 6);
      // The first entry seen for an address wins, and later ones are dropped even if their other
      // fields differ.
      if (std::find(macs.begin(), macs.end(), mac) != macs.end()) continue;
      macs.push_back(mac);
      // The offset is relative to the entry itself, so e must refer into the service's list; a
      // copy would point at unrelated memory.
      const BYTE* ies = reinterpret_cast<const BYTE*>(&e) + e.ulIeOffset;
      Bytes r = ExpectedRecord(e, ies);
      list.insert(list.end(), r.begin(), r.end());
      ++count;
    }
    WlanFreeMemory(bss);
  }
  WlanFreeMemory(available);
  WlanCloseHandle(h, NULL);
  PutU32(list, 0, count);
  // Padded to the size of the block under test, so that comparing the two also checks the tail
  // after the last record.
  list.resize(65536, 0);
  return list;
}

// Steps from record to record by the length each one starts with. The result points at the start
// of the record, not at its address field, stays valid only as long as the list does, and is null
// when nothing matches.
const BYTE* FindRecord(const Bytes& list, const BYTE mac[6]) {
  DWORD count = 0;
  std::memcpy(&count, list.data(), 4);
  std::size_t at = 4;
  for (DWORD i = 0; i < count; ++i) {
    DWORD length = 0;
    std::memcpy(&length, &list[at], 4);
    if (std::memcmp(&list[at + 4], mac, 6) == 0) return &list[at];
    at += length;
  }
  return nullptr;
}

int CountRecords(const Bytes& list, const BYTE mac[6]) {
  DWORD count = 0;
  std::memcpy(&count, list.data(), 4);
  std::size_t at = 4;
  int found = 0;
  for (DWORD i = 0; i < count; ++i) {
    DWORD length = 0;
    std::memcpy(&length, &list[at], 4);
    if (std::memcmp(&list[at + 4], mac, 6) == 0) ++found;
    at += length;
  }
  return found;
}

TEST(BssListTest, ListMatchesTheServiceByteForByteWithEachBssOnce) {
  NativeWifiMachine m;
  CNativeWifi nw;
  ASSERT_EQ(nw.Init(kAdapterName, m.window(), 1), 0u);
  // A stored profile makes the service list its network twice: once for the profile, once plain.
  const wchar_t* profile =
      L"<?xml version=\"1.0\"?><WLANProfile xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v1\">"
      L"<name>Lindqvist-Home</name><SSIDConfig><SSID><name>Lindqvist-Home</name></SSID></SSIDConfig>"
      L"<connectionType>ESS</connectionType><MSM><security><authEncryption><authentication>WPA2PSK"
      L"</authentication><encryption>AES</encryption><useOneX>false</useOneX></authEncryption><sharedKey>"
      L"<keyType>passPhrase</keyType><protected>false</protected><keyMaterial>amber-lantern-42</keyMaterial>"
      L"</sharedKey></security></MSM></WLANProfile>";
  ASSERT_EQ(nw.ProfileStore()->SetProfile(profile), 0u);
  ASSERT_TRUE(nw.Scan());
  m.Advance(2000);

  // The filler makes every byte that GetBssList leaves unwritten differ from the zeros expected
  // there.
  Bytes list(65536, 0xEE);
  ASSERT_TRUE(nw.GetBssList(list.data(), list.size()));
  std::size_t networks = 0, entries = 0;
  const Bytes expected = ExpectedList(nw.Interface().InterfaceGuid, &networks, &entries);
  // Asks for at least as many entries as networks. With no networks the unsigned subtraction wraps
  // to the largest value, so the check fails then too.
  EXPECT_GT(entries, networks - 1);
  EXPECT_EQ(list, expected);

  const BYTE home[6] = {0x00, 0x1F, 0x3A, 0x52, 0x7C, 0x10};
  EXPECT_EQ(CountRecords(list, home), 1);
  // 1, 2, 5.5 and 11 Mb/s, two of them basic rates.
  const BYTE workshop[6] = {0x00, 0x0F, 0x66, 0x31, 0x08, 0x5D};
  const BYTE* w = FindRecord(list, workshop);
  ASSERT_NE(w, nullptr);
  // The other 12 elements are zero, so the comparison also shows that the unused rate slots are
  // cleared.
  const BYTE rates[16] = {2, 4, 11, 22};
  EXPECT_EQ(std::memcmp(w + 96, rates, 16), 0);
}

TEST(BssListTest, FailedNetworkListLeavesAnEmptyZeroedBlock) {
  NativeWifiMachine m;
  CNativeWifi nw;
  ASSERT_EQ(nw.Init(kAdapterName, m.window(), 1), 0u);
  nw.Close();  // every call now fails
  Bytes list(65536, 0xEE);
  EXPECT_FALSE(nw.GetBssList(list.data(), list.size()));
  EXPECT_EQ(list, Bytes(65536, 0));
  EXPECT_NE(nw.GetBssListError(), 0u);
}

TEST(BssListTest, SmallBlockIsFilledOnlyAsFarAsWholeRecordsFit) {
  NativeWifiMachine m;
  CNativeWifi nw;
  ASSERT_EQ(nw.Init(kAdapterName, m.window(), 1), 0u);
  nw.Scan();
  m.Advance(2000);
  // The 64 bytes past the size passed in are a guard area, checked below for writes beyond the
  // block.
  Bytes block(1200 + 64, 0xEE);
  nw.GetBssList(block.data(), 1200);
  for (std::size_t i = 1200; i < block.size(); ++i) ASSERT_EQ(block[i], 0xEE) << i;
  DWORD count = 0;
  std::memcpy(&count, block.data(), 4);
  // Without at least one record the walk below would prove nothing.
  EXPECT_GT(count, 0u);
  std::size_t at = 4;
  for (DWORD i = 0; i < count; ++i) {
    DWORD length = 0;
    std::memcpy(&length, &block[at], 4);
    at += length;
  }
  EXPECT_LE(at, 1200u);
}

TEST(BssListTest, NetworkTypeByPhyAndBand) {
  // The three HT rows test the band limit from above, from below and exactly on it.
  struct Case {
    DOT11_PHY_TYPE phy;
    ULONG frequency;
    ULONG type;
  } cases[] = {
      {dot11_phy_type_ht, 5180000, 2}, {dot11_phy_type_ht, 2437000, 3}, {dot11_phy_type_ht, 2484000, 3},
      {dot11_phy_type_dsss, 2412000, 5}, {dot11_phy_type_ofdm, 5180000, 2}, {dot11_phy_type_hrdsss, 2412000, 1},
      {dot11_phy_type_erp, 2412000, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CBssListBuilder::NetworkTypeOf(c.phy, c.frequency), c.type) << c.phy << " " << c.frequency;
  }
}

TEST(BssListTest, HiddenSsidGivesZeroLengthAndZeroBytes) {
  Bytes block(1024, 0);
  CBssListBuilder builder(block);
  WLAN_BSS_ENTRY e = {};
  const BYTE mac[6] = {2, 3, 4, 5, 6, 7};
  std::memcpy(e.dot11Bssid, mac, 6);
  e.dot11BssType = dot11_BSS_type_infrastructure;
  ASSERT_TRUE(builder.Append(e, {}));
  EXPECT_TRUE(builder.Contains(mac));
  // This is the low byte of the SSID length, at offset 12 of the record.
  EXPECT_EQ(block[4 + 12], 0);  // the record follows the list's count
  EXPECT_EQ(Bytes(block.begin() + 4 + 16, block.begin() + 4 + 48), Bytes(32, 0));
  // A record that does not fit is not written at all.
  const Bytes ies(900, 0xAB);
  EXPECT_FALSE(builder.Append(e, ies));
  EXPECT_EQ(builder.Count(), 1u);
  // Byte 120 is where the second record would begin. Its length of 1016 has the low byte 0xF8, so
  // a zero here shows that not even the length was written.
  EXPECT_EQ(block[4 + 116], 0);
}

}  // namespace
}  // namespace nativewifi_test

// Security, HT and WPS facts read back from a scan record's elements.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "nativewifi/ies/BssSecurityIEs.h"

namespace {

using Bytes = std::vector<BYTE>;

// Lays out a scan record as raw bytes: total length at offset 0, privacy at 48, infrastructure
// mode at 92, element length at 112 and the elements from 116 on. For kSsid plus kRsnPsk that is 6
// + 22 = 28 element bytes in a record of 144. The element list must not be empty.
Bytes Record(const Bytes& ies, DWORD infrastructure = 1, DWORD privacy = 1) {
  Bytes r(116 + ies.size(), 0);
  const DWORD length = static_cast<DWORD>(r.size());
  const DWORD ieLength = static_cast<DWORD>(ies.size());
  std::memcpy(&r[0], &length, 4);
  std::memcpy(&r[48], &privacy, 4);
  std::memcpy(&r[92], &infrastructure, 4);
  std::memcpy(&r[112], &ieLength, 4);
  std::memcpy(&r[116], ies.data(), ies.size());
  return r;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Bytes kSsid = {0, 4, 'h', 'o', 'm', 'e'};
const Bytes kHiddenSsid = {0, 0};
// WPA: group TKIP, pairwise TKIP, AKM PSK.
const Bytes kWpaPsk = {221, 22, 0x00, 0x50, 0xF2, 0x01, 1, 0, 0x00, 0x50, 0xF2, 2, 1, 0,
                       0x00, 0x50, 0xF2, 2, 1, 0, 0x00, 0x50, 0xF2, 2};
// WPA whose group cipher carries another OUI.
const Bytes kWpaForeignGroup = {221, 22, 0x00, 0x50, 0xF2, 0x01, 1, 0, 0x00, 0x0F, 0xAC, 2, 1, 0,
                                0x00, 0x50, 0xF2, 2, 1, 0, 0x00, 0x50, 0xF2, 2};
// RSN: group CCMP, pairwise CCMP, AKM PSK (and one with 802.1X).
const Bytes kRsnPsk = {48, 20, 1, 0, 0x00, 0x0F, 0xAC, 4, 1, 0, 0x00, 0x0F, 0xAC, 4, 1, 0, 0x00, 0x0F, 0xAC, 2, 0, 0};
// The group suite has type 2 (TKIP) and the pairwise suite type 4 (CCMP), so the Wpa2Enterprise
// case expects both cipher flags. AKM type 1 is 802.1X.
const Bytes kRsnEnterprise = {48, 20, 1, 0, 0x00, 0x0F, 0xAC, 2, 1, 0, 0x00, 0x0F, 0xAC, 4,
                              1, 0, 0x00, 0x0F, 0xAC, 1, 0, 0};
// WPS with a Device Password ID of 0x0004 behind a version attribute.
const Bytes kWps = {221, 15, 0x00, 0x50, 0xF2, 0x04, 0x10, 0x4A, 0, 1, 0x10, 0x10, 0x12, 0, 2, 0x00, 0x04};
const Bytes kHtOperation = Concat({{61, 22}, Bytes(22, 0)});
const Bytes kVendorHt = Concat({{221, 30, 0x00, 0x90, 0x4C, 0x33}, Bytes(26, 0)});
// The declared 29 bytes are all present (4 + 25), so the element is well formed and only its
// length differs from kVendorHt.
const Bytes kVendorHtShort = Concat({{221, 29, 0x00, 0x90, 0x4C, 0x33}, Bytes(25, 0)});

// Everything defaults to off, so a case names just the flags its record should raise and the test
// still checks that the others stay clear.
struct Expect {
  bool tkip = false, ccmp = false, wpa = false, wpaPsk = false, wpaNone = false, wpa2 = false, wpa2Psk = false,
       wpa2None = false, ht = false, wps = false;
  // Text form of the big-endian ID: the bytes 0x00 0x04 in kWps are expected as "0x0004".
  std::string dpid;
};

struct IeCase {
  const char* label;
  Bytes ies;
  DWORD infrastructure;
  Expect expect;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IeCase; without it a failure would dump the raw bytes of the case.
void PrintTo(const IeCase& c, std::ostream* os) { *os << c.label; }

// The same elements run with infrastructure 1 and 0, which shows that the mode picks between the
// PSK and the None flag. Where a parse should end early, a valid kRsnPsk follows the stopping
// element, so a parser that merely skipped it would raise ccmp and wpa2Psk and fail.
const IeCase kCases[] = {
    {"WpaPsk", Concat({kSsid, kWpaPsk}), 1, {.tkip = true, .wpaPsk = true}},
    {"WpaNoneInAdhoc", Concat({kSsid, kWpaPsk}), 0, {.tkip = true, .wpaNone = true}},
    {"Wpa2Psk", Concat({kSsid, kRsnPsk}), 1, {.ccmp = true, .wpa2Psk = true}},
    {"Wpa2AdhocPsk", Concat({kSsid, kRsnPsk}), 0, {.ccmp = true, .wpa2None = true}},
    {"Wpa2Enterprise", Concat({kSsid, kRsnEnterprise}), 1, {.tkip = true, .ccmp = true, .wpa2 = true}},
    {"ForeignWpaGroupEndsTheParse", Concat({kSsid, kWpaForeignGroup, kRsnPsk}), 1, {}},
    {"HiddenSsidFirstIsStillWalked", Concat({kHiddenSsid, kRsnPsk}), 1, {.ccmp = true, .wpa2Psk = true}},
    {"WpsDevicePasswordId", Concat({kSsid, kWps}), 1, {.wps = true, .dpid = "0x0004"}},
    {"HtOperation", Concat({kSsid, kHtOperation}), 1, {.ht = true}},
    {"VendorHtOfLength30", Concat({kSsid, kVendorHt}), 1, {.ht = true}},
    {"VendorHtOfOtherLength", Concat({kSsid, kVendorHtShort}), 1, {}},
    // An element whose length reaches past the area ends the walk, nothing behind it is read.
    {"ElementCutShort", Concat({kSsid, {48, 40, 1, 0, 0x00, 0x0F, 0xAC, 4}}), 1, {}},
    // A zero-length element after the first ends the walk.
    {"ZeroLengthElementEndsTheWalk", Concat({kSsid, {7, 0}, kRsnPsk}), 1, {}},
};

// The instantiated suite carries the Elements prefix, so the plain tests of the same name below
// form a suite of their own.
class SecurityIeTest : public testing::TestWithParam<IeCase> {};

TEST_P(SecurityIeTest, FlagsOfTheRecord) {
  const IeCase& t = GetParam();
  const Bytes record = Record(t.ies, t.infrastructure);
  BssSecurityFlags f;
  f.tkip = TRUE;  // cleared by the parse
  ParseSecurityIEs(record, f);
  EXPECT_EQ(f.privacy, TRUE);
  // The flags are integers, so each is reduced to zero or non-zero before it is compared with a
  // bool.
  EXPECT_EQ(f.tkip != 0, t.expect.tkip);
  EXPECT_EQ(f.ccmp != 0, t.expect.ccmp);
  EXPECT_EQ(f.wpa != 0, t.expect.wpa);
  EXPECT_EQ(f.wpaPsk != 0, t.expect.wpaPsk);
  EXPECT_EQ(f.wpaNone != 0, t.expect.wpaNone);
  EXPECT_EQ(f.wpa2 != 0, t.expect.wpa2);
  EXPECT_EQ(f.wpa2Psk != 0, t.expect.wpa2Psk);
  EXPECT_EQ(f.wpa2None != 0, t.expect.wpa2None);
  EXPECT_EQ(f.ht != 0, t.expect.ht);
  EXPECT_EQ(f.wpsPresent != 0, t.expect.wps);
  EXPECT_EQ(std::string(f.devicePasswordId), t.expect.dpid);
}

INSTANTIATE_TEST_SUITE_P(Elements, SecurityIeTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SecurityIeTest, IeLengthLargerThanTheRecordIsNotBelieved) {
  Bytes record = Record(Concat({kSsid, kRsnPsk}));
  const DWORD lying = 4000;
  std::memcpy(&record[112], &lying, 4);
  // 144 bytes shrink to 140, which leaves 18 of the 22 bytes of the RSN element; the cut falls
  // inside its AKM suite.
  record.resize(record.size() - 4);  // the RSN element now runs past the bytes we hold
  // The record's own length is corrected to 140, so the element length of 4000 is the one field
  // that disagrees with the buffer.
  DWORD length = static_cast<DWORD>(record.size());
  std::memcpy(&record[0], &length, 4);
  BssSecurityFlags f;
  ParseSecurityIEs(record, f);
  EXPECT_FALSE(f.wpa2Psk);
}

TEST(SecurityIeTest, PageFormKeepsTheCallersWpsValues) {
  const Bytes record = Record(Concat({kSsid, kRsnPsk}), 1, 0);
  // Each flag the record decides starts at the opposite of its expected result, so a flag the
  // parser failed to write would show. The WPS flag and dpid hold values to be kept, because this
  // record has no WPS element.
  BOOL privacy = 1, tkip = 1, wrap = 1, ccmp = 0, wpa = 1, wpaPsk = 1, wpaNone = 1, wpa2 = 1, wpa2Psk = 0,
       wpa2None = 1, ht = 1, wps = TRUE;
  char dpid[8] = "keep";
  ParseSecurityIEs(reinterpret_cast<const NDIS_WLAN_BSSID_EX*>(record.data()), &privacy, &tkip, &wrap, &ccmp, &wpa,
                   &wpaPsk, &wpaNone, &wpa2, &wpa2Psk, &wpa2None, &ht, &wps, dpid, sizeof dpid);
  EXPECT_EQ(privacy, 0);
  // One sum covers eight flags: any that kept its starting 1 makes the total non-zero.
  EXPECT_EQ(tkip + wrap + wpa + wpaPsk + wpaNone + wpa2 + wpa2None + ht, 0);
  EXPECT_EQ(ccmp, 1);
  EXPECT_EQ(wpa2Psk, 1);
  EXPECT_EQ(wps, TRUE);
  EXPECT_STREQ(dpid, "keep");
}

}  // namespace

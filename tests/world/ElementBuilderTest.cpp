/*
 * Turns small JSON networks into access points, builds their 802.11 information elements and
 * compares the bytes with hand-written ones. A table covers one element per case, picked out of
 * the built area by id and vendor prefix. WPS elements are decoded further into attributes, since
 * their content can run over into a second element. The last tests look at the area as a whole:
 * where extra elements land, and whether a cursor can walk each default network to its end.
 */
#include "sim/world/ElementBuilder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/ndis/ElementCursor.h"
#include "sim/core/Scenario.h"
#include "sim/world/WorldReader.h"

namespace {

using sim::Bytes;

// Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a function
// that returns one. A bad description is reported with its JSON and the test carries on.
sim::AccessPoint Read(const char* json) {
  std::string error;
  sim::AccessPoint ap = sim::WorldReader::readOne(nlohmann::json::parse(json), &error);
  EXPECT_EQ(error, "") << json;
  return ap;
}

// The text may contain spaces between groups, as the expected values in the table do.
Bytes Hex(const std::string& text) {
  Bytes b;
  EXPECT_TRUE(sim::WorldReader::parseHex(text, b)) << text;
  return b;
}

// Every element with this id (and, for vendor elements, OUI and type) in the built area.
std::vector<Bytes> Elements(const Bytes& area, BYTE id, const Bytes& prefix = {}) {
  // Holds copies of the matches, so a caller may pass a temporary area.
  std::vector<Bytes> out;
  ElementCursor cursor(std::span<const BYTE>(area.data(), area.size()));
  InformationElement ie;
  while (cursor.next(ie)) {
    if (ie.id != id) continue;
    // The size test has to come first: std::equal reads as many bytes from the element as the
    // prefix has, and would run past a shorter one.
    if (ie.data.size() < prefix.size() || !std::equal(prefix.begin(), prefix.end(), ie.data.begin())) continue;
    // Puts the id and length back in front of the data, so expected values spell out the header
    // too: "Cafe" gives 00 04 43 61 66 65.
    Bytes whole{ie.id, ie.length};
    whole.insert(whole.end(), ie.data.begin(), ie.data.end());
    out.push_back(whole);
  }
  return out;
}

struct ElementCase {
  const char* name;
  const char* network;
  BYTE id;
  // Compared with the start of the element's data, after the id and length bytes.
  const char* prefix;    // OUI and type of a vendor element
  const char* expected;  // the whole element, or "" when there must be none
};
void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }

class ElementBytes : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementBytes, AreExactlyTheStandardsLayout) {
  const ElementCase& c = GetParam();
  Bytes area = sim::ElementBuilder::build(Read(c.network));
  auto found = Elements(area, c.id, Hex(c.prefix));
  if (std::string(c.expected).empty()) {
    EXPECT_TRUE(found.empty()) << c.name;
    return;
  }
  // Exactly one match is required, so an element that is built twice fails as well as a missing
  // one.
  ASSERT_EQ(found.size(), 1u) << c.name;
  EXPECT_EQ(found[0], Hex(c.expected)) << c.name;
}

constexpr const char* kOpenBg = R"({"ssid": "Cafe", "bssid": "00-13-10-9E-4F-77", "channel": 3})";
// Names no ciphers; the table expects CCMP (00-0F-AC-04) as both group and pairwise cipher.
constexpr const char* kWpa2Psk =
    R"({"ssid": "Home", "bssid": "00-1F-3A-52-7C-10", "channel": 6,
        "security": {"type": "wpa2-psk", "passphrase": "amber-lantern-42"}})";
constexpr const char* kMixed =
    R"({"ssid": "Mix", "bssid": "00-19-E0-4C-22-01", "channel": 11,
        "security": {"type": "wpa-wpa2-psk", "ciphers": ["tkip", "aes"], "passphrase": "copper kettle"}})";
// Names no ciphers either, but for plain WPA the table expects TKIP (00-50-F2-02).
constexpr const char* kWpaEnterprise =
    R"({"ssid": "Corp", "bssid": "00-0B-86-7A-11-C3", "channel": 1,
        "security": {"type": "wpa", "identity": "a", "password": "b"}})";
constexpr const char* kWpa2Enterprise =
    R"({"ssid": "Corp", "bssid": "00-0B-86-7A-11-C2", "channel": 1,
        "security": {"type": "wpa2", "ciphers": ["aes"], "identity": "a", "password": "b"}})";
// Offers nothing above 11 Mbit/s, which makes it a b cell and so the case where no ERP element may
// appear.
constexpr const char* kWep =
    R"({"ssid": "Lib", "bssid": "00-1D-7E-2B-63-90", "channel": 9, "rates": [1, 2, 5.5, 11], "basicRates": [1, 2],
        "security": {"type": "wep", "keys": ["12345"]}})";
constexpr const char* kHidden = R"({"ssid": "Secret", "hidden": true, "bssid": "00-26-5A-D4-19-E8", "channel": 1})";
// Channel 36 is the 24 that opens the HT operation element. The next byte, 05, combines secondary
// offset 1 in the low two bits with 4 for the wider channel.
constexpr const char* kHt40 =
    R"({"ssid": "Fast", "bssid": "00-24-6B-11-A0-36", "channel": 36, "ht": {"streams": 2, "width40": true,
        "secondaryOffset": 1, "vendor": true, "coexistence": true}})";
constexpr const char* kWps =
    R"({"ssid": "Wps", "bssid": "00-1F-3A-52-7C-11", "channel": 6,
        "wps": {"state": "unconfigured", "selectedRegistrar": true, "devicePasswordId": 4,
                "configMethods": "0x0188", "selectedRegistrarConfigMethods": "0x0080",
                "uuid": "00112233445566778899AABBCCDDEEFF", "manufacturer": "M", "model": "Mo",
                "deviceName": "D", "rfBands": 1}})";
constexpr const char* kCcx =
    R"({"ssid": "Ccx", "bssid": "00-0B-86-7A-11-C4", "channel": 1,
        "security": {"type": "wpa", "identity": "a", "password": "b"},
        "ccx": {"version": 4, "ckip": true, "cmic": true, "cckm": true}})";
constexpr const char* kAdhoc = R"({"ssid": "Party", "bssid": "02-3C-91-5A-7E-04", "type": "adhoc", "channel": 10,
        "rates": [1, 2, 5.5, 11], "basicRates": [1, 2]})";

// Rates are in units of 500 kbit/s with the top bit marking a basic rate: 5.5 Mbit/s is 11, or 0B,
// and as a basic rate 8B. The rates element holds eight, so the remaining four go to element 50.
// Lengths count the bytes after the header: the vendor HT capabilities have 1E where the standard
// element has 1A, four more for the OUI and type.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ElementBytes,
    ::testing::Values(
        ElementCase{"ssid", kOpenBg, 0, "", "0004 43616665"},
        ElementCase{"hidden ssid is empty", kHidden, 0, "", "0000"},
        ElementCase{"rates: eight, DSSS basic", kOpenBg, 1, "", "0108 8284 8B96 0C12 1824"},
        ElementCase{"extended rates", kOpenBg, 50, "", "3204 3048 606C"},
        ElementCase{"ds parameter set", kOpenBg, 3, "", "0301 03"},
        ElementCase{"erp for a g cell", kOpenBg, 42, "", "2A01 00"},
        ElementCase{"no erp for a b cell", kWep, 42, "", ""},
        ElementCase{"no rsn when open", kOpenBg, 48, "", ""},
        ElementCase{"rsn psk ccmp", kWpa2Psk, 48, "",
                    "3014 0100 000FAC04 0100 000FAC04 0100 000FAC02 0000"},
        ElementCase{"rsn mixed: tkip group, both pairwise", kMixed, 48, "",
                    "3018 0100 000FAC02 0200 000FAC02 000FAC04 0100 000FAC02 0000"},
        ElementCase{"wpa mixed", kMixed, 221, "0050F201",
                    "DD1A 0050F201 0100 0050F202 0200 0050F202 0050F204 0100 0050F202"},
        ElementCase{"wpa enterprise tkip", kWpaEnterprise, 221, "0050F201",
                    "DD16 0050F201 0100 0050F202 0100 0050F202 0100 0050F201"},
        ElementCase{"rsn enterprise", kWpa2Enterprise, 48, "",
                    "3014 0100 000FAC04 0100 000FAC04 0100 000FAC01 0000"},
        ElementCase{"no wpa for wep", kWep, 221, "0050F201", ""},
        ElementCase{"ht capabilities 40 MHz", kHt40, 45, "",
                    "2D1A 6E01 17 FFFF0000 01000000 00000000 01000000 0000 00000000 00"},
        ElementCase{"ht operation", kHt40, 61, "",
                    "3D16 24 05 0000 0000 00000000000000000000000000000000"},
        ElementCase{"extended capabilities", kHt40, 127, "", "7F01 01"},
        ElementCase{"vendor ht capabilities", kHt40, 221, "00904C33",
                    "DD1E 00904C33 6E01 17 FFFF0000 01000000 00000000 01000000 0000 00000000 00"},
        ElementCase{"vendor ht information", kHt40, 221, "00904C34",
                    "DD1A 00904C34 24 05 0000 0000 00000000000000000000000000000000"},
        ElementCase{"ccx version", kCcx, 221, "00409603", "DD05 00409603 04"},
        ElementCase{"ccx ckip+cmic and cckm", kCcx, 221, "00409600",
                    "DD16 00409600 0100 00409601 0100 0050F202 0100 00409600"},
        ElementCase{"ibss parameter set", kAdhoc, 6, "", "0602 0000"},
        ElementCase{"no ibss set for a bss", kOpenBg, 6, "", ""}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "rates: eight, DSSS
      // basic" becomes "rates__eight__DSSS_basic". Case names must still differ after this
      // replacement.
      std::string n = info.param.name;
      for (char& ch : n) {
        // The cast matters because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

// WPS attributes in the element, by type.
std::map<WORD, Bytes> WpsAttributes(const Bytes& element) {
  std::map<WORD, Bytes> out;
  std::size_t at = 6;  // id, length, OUI and type
  while (at + 4 <= element.size()) {
    // Type and length are big-endian, so the bytes 10 4A read as 0x104A.
    WORD type = static_cast<WORD>(element[at] << 8 | element[at + 1]);
    WORD len = static_cast<WORD>(element[at + 2] << 8 | element[at + 3]);
    // A value that would run past the end stops the walk with the position short of the size, and
    // the check after the loop then fails.
    if (at + 4 + len > element.size()) break;
    out[type] = Bytes(element.begin() + static_cast<long>(at + 4), element.begin() + static_cast<long>(at + 4 + len));
    at += 4 + len;
  }
  EXPECT_EQ(at, element.size()) << "the attributes fill the element exactly";
  return out;
}

TEST(WpsElement, CarriesTheRegistrarStateAndTheDevice) {
  auto found = Elements(sim::ElementBuilder::build(Read(kWps)), 221, Hex("0050F204"));
  ASSERT_EQ(found.size(), 1u);
  auto a = WpsAttributes(found[0]);
  EXPECT_EQ(a[0x104A], Bytes{0x10});
  EXPECT_EQ(a[0x1044], Bytes{0x01});  // unconfigured
  EXPECT_EQ(a[0x1041], Bytes{0x01});
  EXPECT_EQ(a[0x1012], (Bytes{0x00, 0x04}));
  // The two method masks must not be swapped: this one is the selected registrar's 0x0080, the
  // next the device's own 0x0188.
  EXPECT_EQ(a[0x1053], (Bytes{0x00, 0x80}));
  EXPECT_EQ(a[0x1008], (Bytes{0x01, 0x88}));
  EXPECT_EQ(a[0x1047], Hex("00112233445566778899AABBCCDDEEFF"));
  EXPECT_EQ(a[0x1021], Bytes{'M'});
  EXPECT_EQ(a[0x1023], (Bytes{'M', 'o'}));
  EXPECT_EQ(a[0x1011], Bytes{'D'});
  EXPECT_EQ(a[0x103C], Bytes{0x01});
  // Absence is tested with count(), because indexing the map would insert an empty entry.
  EXPECT_EQ(a.count(0x1057), 0u) << "setup-locked only when the scenario says";
}

TEST(WpsElement, WithoutASelectedRegistrarHasNoPasswordId) {
  auto ap = Read(kWps);
  // The password id stays 4 in the description, so the builder itself has to drop it along with
  // the registrar flag.
  ap.wps->selectedRegistrar = false;
  auto a = WpsAttributes(Elements(sim::ElementBuilder::build(ap), 221, Hex("0050F204")).at(0));
  EXPECT_EQ(a.count(0x1041), 0u);
  EXPECT_EQ(a.count(0x1012), 0u);
}

TEST(WpsElement, LongDeviceTextsContinueInASecondElement) {
  auto ap = Read(kWps);
  std::string longText(40, 'x');
  ap.wps->manufacturer = ap.wps->modelName = ap.wps->modelNumber = ap.wps->serialNumber = ap.wps->deviceName = longText;
  Bytes area = sim::ElementBuilder::build(ap);
  auto found = Elements(area, 221, Hex("0050F204"));
  ASSERT_EQ(found.size(), 2u);
  // A full element: 255 data bytes, the most a one-byte length can state, plus id and length.
  EXPECT_EQ(found[0].size(), 257u);
  // Texts are cut at the attributes' published maximum of 32 bytes.
  Bytes joined = found[0];
  // Skips the second element's id, length, OUI and type, so an attribute split across the boundary
  // becomes whole again. The parser goes by the vector's size and not the length byte, so the
  // joined bytes may exceed one element.
  joined.insert(joined.end(), found[1].begin() + 6, found[1].end());
  EXPECT_EQ(WpsAttributes(joined)[0x1011], Bytes(32, 'x'));
}

TEST(ElementArea, ExtraElementsComeLastExactlyAsGiven) {
  auto ap = Read(R"({"ssid": "X", "bssid": "00-00-00-00-00-01", "channel": 1,
                     "extraElements": ["DD0700 0C43 01020304", "0700"]})");
  Bytes area = sim::ElementBuilder::build(ap);
  Bytes tail = Hex("DD07000C43010203040700");
  // Guards the iterator arithmetic below, which would step before the beginning of a shorter area.
  ASSERT_GE(area.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), area.end() - static_cast<long>(tail.size())));
}

TEST(ElementArea, EveryDefaultNetworkWalksCleanlyToItsEnd) {
  sim::Scenario::loadDefault();
  nlohmann::json world = sim::Scenario::embeddedDefault().value("world", nlohmann::json::object());
  std::vector<std::string> errors;
  auto networks = sim::WorldReader::read(world, &errors);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  // Keeps the loop from passing merely because few or no networks were read.
  ASSERT_GE(networks.size(), 10u);
  for (const auto& ap : networks) {
    Bytes area = sim::ElementBuilder::build(ap);
    ElementCursor cursor(std::span<const BYTE>(area.data(), area.size()));
    InformationElement ie;
    while (cursor.next(ie)) {
    }
    // A false result from next() alone does not show that the walk was complete; bytes left over
    // after the last element are caught here.
    EXPECT_TRUE(cursor.atEnd()) << ap.id;
    // A zero-length element other than a hidden SSID at the start would stop the program's
    // walk of the list early.
    ElementCursor again(std::span<const BYTE>(area.data(), area.size()));
    bool first = true;
    while (again.next(ie)) {
      if (!first) {
        EXPECT_GT(ie.length, 0) << ap.id << " element " << int(ie.id);
      }
      first = false;
    }
  }
}

}  // namespace

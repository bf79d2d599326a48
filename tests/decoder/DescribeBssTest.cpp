/*
 * Pins down the texts DescribeBssText gives for scan records built from known element bytes.
 * Describe wraps a case's elements in a record with BuildBssRecord, DescribeRecord hands the bytes
 * over through ExactBytes, and the kind selects which text comes back. The semicolon-joined text
 * is compared whole, so a field that should have kept its default fails a case too. Fixtures are
 * shared, so a case that needs a damaged element patches its own copy. The later tests feed wrong
 * lengths and counts, and the last one walks a full list block with BssidListCursor.
 */
#include "controller/decoder/DescribeBss.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ndis/BssidListCursor.h"
#include "tests/decoder/BssRecordBuilder.h"
#include "tests/decoder/ElementFixtures.h"
#include "tests/decoder/ExactBytes.h"

namespace {

using namespace fixtures;

constexpr auto kInfra = Ndis802_11Infrastructure;
// The mode changes how authentication reads: the element kWpaPskTkip gives WPA-PSK under kInfra
// and WPA-NONE under kAdhoc.
constexpr auto kAdhoc = Ndis802_11IBSS;

// Takes finished record bytes, so a test can falsify Length or IELength, or cut the record, before
// decoding. The text is returned as a string of its own and outlives the buffer.
std::string DescribeRecord(const std::vector<BYTE>& record, int kind) {
  const ExactBytes exact(record);
  return DescribeBssText(exact.span(), kind);
}

// Fields not set here keep the builder's defaults, and Length and IELength are computed from the
// elements, so the record itself is consistent. Only what is inside the elements can be wrong on
// this path.
std::string Describe(const Bytes& elements, int kind,
                     NDIS_802_11_NETWORK_INFRASTRUCTURE mode = kInfra) {
  BssRecordFields fields;
  fields.elements = elements;
  fields.mode = mode;
  return DescribeRecord(BuildBssRecord(fields), kind);
}

// The separator is left out while the text is still empty, so the first field has to be non-empty:
// {"0", "FALSE"} gives "0;FALSE".
std::string Join(const std::vector<std::string>& fields) {
  std::string s;
  for (const auto& f : fields) s += (s.empty() ? "" : ";") + f;
  return s;
}

struct TextCase {
  const char* name;
  Bytes elements;
  NDIS_802_11_NETWORK_INFRASTRUCTURE mode;
  std::string expected;
};

// A failing row doesn't stop the ones after it; the name in the message tells which row it was.
void ExpectTexts(const std::vector<TextCase>& cases, int kind) {
  for (const TextCase& c : cases) {
    EXPECT_EQ(Describe(c.elements, kind, c.mode), c.expected) << c.name;
  }
}

// Holds no element that names a cipher or an AKM, so in the security cases whatever differs from
// "Unknown;None" comes from the elements added to it.
const Bytes kOpenBeacon = Concat({kSsidHome, kRates, kDsChannel6, kExtRates});

TEST(DescribeBss, SecurityText) {
  // The text is authentication, then ciphers. Names are gathered over the WPA and RSN elements and
  // written in a fixed order, whatever the order of the elements: RSN CCMP followed by WPA TKIP
  // still gives "WPA-PSK+WPA2-PSK;TKIP+AES". AKM type 0 reads as WPA-PSK in infrastructure mode
  // and as WPA-NONE in IBSS. The decoder's walk ends at a zero-length element, unlike
  // ElementCursor, which passes over one.
  ExpectTexts(
      {
          {"open", kOpenBeacon, kInfra, "Unknown;None"},
          {"WEP: privacy is no element", kOpenBeacon, kInfra, "Unknown;None"},
          {"WPA-PSK TKIP", Concat({kOpenBeacon, kWpaPskTkip}), kInfra, "WPA-PSK;TKIP"},
          {"WPA 802.1X and PSK, both ciphers", Concat({kOpenBeacon, kWpaMixed}), kInfra,
           "WPA+WPA-PSK;TKIP+AES"},
          {"WPA2-PSK CCMP", Concat({kOpenBeacon, kRsnPskCcmp}), kInfra, "WPA2-PSK;AES"},
          {"WPA2-Enterprise CCMP", Concat({kOpenBeacon, kRsnEapCcmp}), kInfra, "WPA2;AES"},
          {"WPA-PSK and WPA2-PSK", Concat({kOpenBeacon, kRsnPskCcmp, kWpaPskTkip}), kInfra,
           "WPA-PSK+WPA2-PSK;TKIP+AES"},
          {"RSN mixed suites and AKMs", Concat({kOpenBeacon, kRsnMixed}), kInfra,
           "WPA2+WPA2-PSK;TKIP+AES"},
          {"everything", Concat({kOpenBeacon, kRsnMixed, kWpaMixed}), kInfra,
           "WPA+WPA-PSK+WPA2+WPA2-PSK;TKIP+AES"},
          {"IBSS WPA-None TKIP", Concat({kSsidHome, kRates, kWpaNoneTkip}), kAdhoc, "WPA-NONE;TKIP"},
          {"IBSS PSK AKM reads as WPA-None", Concat({kSsidHome, kWpaPskTkip}), kAdhoc, "WPA-NONE;TKIP"},
          {"IBSS WPA2-None", Concat({kSsidHome, kRates, kRsnPskCcmp}), kAdhoc, "WPA2-NONE;AES"},
          {"AKM type 0 in infrastructure is PSK", Concat({kSsidHome, kWpaNoneTkip}), kInfra,
           "WPA-PSK;TKIP"},
          {"WMM carries no cipher", Concat({kOpenBeacon, kWmmParameter}), kInfra, "Unknown;None"},
          {"CCX element: CKIP is no TKIP, its pairwise TKIP is", Concat({kOpenBeacon, kCcxCkipCmic}),
           kInfra, "Unknown;TKIP"},
          {"hidden SSID first, then RSN", Concat({kSsidHidden, kRates, kRsnPskCcmp}), kInfra,
           "WPA2-PSK;AES"},
          {"zero-length element ends the walk before RSN",
           Concat({kSsidHome, Bytes{0xDD, 0x00}, kRsnPskCcmp}), kInfra, "Unknown;None"},
      },
      kBssTextSecurity);
}

TEST(DescribeBss, CcxText) {
  // The group suite of this vendor element is at bytes 8 to 11: three OUI bytes and then the type.
  // Changing byte 11 alone therefore separates CKIP from CMIC.
  Bytes ckipOnly = kCcxCkipCmic;
  ckipOnly[11] = 0x00;  // group type 0: CKIP
  Bytes cmicOnly = kCcxCkipCmic;
  cmicOnly[11] = 0x02;  // group type 2: CMIC
  Bytes otherGroup = kCcxCkipCmic;
  otherGroup[8] = 0x01;  // group OUI 01-40-96: the element is skipped, AKM CCKM included
  // The second field is CMIC and the third CKIP. The first is TRUE as soon as one CCX sign is
  // found, so a CCKM AKM in a plain RSN element gives "TRUE;FALSE;FALSE".
  ExpectTexts(
      {
          {"none", kOpenBeacon, kInfra, "FALSE;FALSE;FALSE"},
          {"RSN with a CCKM AKM", Concat({kOpenBeacon, kRsnCckm}), kInfra, "TRUE;FALSE;FALSE"},
          {"CKIP, CMIC and CCKM", Concat({kOpenBeacon, kCcxCkipCmic, kCcxVersion}), kInfra,
           "TRUE;TRUE;TRUE"},
          {"CKIP only", Concat({kOpenBeacon, ckipOnly}), kInfra, "TRUE;FALSE;TRUE"},
          {"CMIC only", Concat({kOpenBeacon, cmicOnly}), kInfra, "TRUE;TRUE;FALSE"},
          {"unknown group OUI", Concat({kOpenBeacon, otherGroup}), kInfra, "FALSE;FALSE;FALSE"},
      },
      kBssTextCcx);
}

TEST(DescribeBss, RecordsTooShortToParse) {
  BssRecordFields fields;
  // An RSN element with a one-byte body, too short even for its two-byte version.
  fields.elements = {0x30, 0x01};  // IELength 3 with one more byte below
  fields.elements.push_back(0x00);
  EXPECT_EQ(DescribeRecord(BuildBssRecord(fields), kBssTextCcx), "FALSE;FALSE;FALSE");

  // A Length of 104 or less: the elements are never looked at.
  fields.elements = Concat({kSsidHome, kRsnCckm});
  // These elements carry a CCKM AKM, which would make the first field TRUE if they were read, so
  // the FALSE below shows that the short Length kept the decoder away from them.
  std::vector<BYTE> record = BuildBssRecord(fields);
  const ULONG shortLength = 104;
  // Only the Length field at the front changes; the element bytes are still in the buffer behind
  // it.
  std::memcpy(record.data(), &shortLength, sizeof shortLength);
  EXPECT_EQ(DescribeRecord(record, kBssTextCcx), "FALSE;FALSE;FALSE");

  // Fewer bytes than the fixed part: nothing to read, defaults.
  record.resize(60);
  // Length still says 104 while only 60 bytes are handed over, so the size of the span has to be
  // checked before any field is read.
  EXPECT_EQ(DescribeRecord(record, kBssTextSecurity), "Unknown;None");
  // Not even the Length field is there now; an empty span has to give the same defaults.
  record.clear();
  EXPECT_EQ(DescribeRecord(record, kBssTextSecurity), "Unknown;None");
}

// The length byte counts the 4 bytes of OUI and type plus the attributes: a five-byte State
// attribute gives 9. It is a single byte, so at most 251 attribute bytes fit before it wraps.
// Attributes are a big-endian two-byte type, a big-endian two-byte length, then the value.
Bytes WpsElement(const Bytes& attributes) {
  Bytes e = {0xDD, static_cast<BYTE>(4 + attributes.size()), 0x00, 0x50, 0xF2, 0x04};
  e.insert(e.end(), attributes.begin(), attributes.end());
  return e;
}

TEST(DescribeBss, WpsText) {
  // Ends in a separator, so the ninth field can be appended directly.
  const std::string unknown8 = "Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;";
  // The ninth field tells whether a WPS element was found and is TRUE even for one without
  // attributes. The other eight stay Unknown until a usable attribute arrives, and an unknown
  // value leaves an earlier one alone: state 2 followed by state 3 still reads Configured. The
  // version byte is read as two nibbles, 0x20 giving "2.0". In the last row the zero-length State
  // header ends exactly with the element and isn't taken, while the version before it is.
  ExpectTexts(
      {
          {"no WPS", kOpenBeacon, kInfra, unknown8 + "FALSE"},
          {"every attribute", Concat({kOpenBeacon, kWpsFull}), kInfra,
           Join({"0x008C", "0x0004", "TREVX3H3G5L3Z5O2E5I0N9X3FTTBOYHRTTHS", "Configured", "1.0",
                 "TRUE", "123456789ABCDEF00FEDCBA987654321", "2.4GHz + 5GHz", "TRUE"})},
          {"no State attribute", Concat({kOpenBeacon, kWpsBeaconNoState}), kInfra,
           "0x0188;Unknown;Unknown;Unknown;1.0;Unknown;Unknown;Unknown;TRUE"},
          {"an empty WPS element", WpsElement({}), kInfra, unknown8 + "TRUE"},
          {"state 1", WpsElement({0x10, 0x44, 0x00, 0x01, 0x01}), kInfra,
           "Unknown;Unknown;Unknown;Unconfigured;Unknown;Unknown;Unknown;Unknown;TRUE"},
          {"state 3 changes nothing",
           WpsElement({0x10, 0x44, 0x00, 0x01, 0x02, 0x10, 0x44, 0x00, 0x01, 0x03}), kInfra,
           "Unknown;Unknown;Unknown;Configured;Unknown;Unknown;Unknown;Unknown;TRUE"},
          {"version 2.0, not registrar, unlocked",
           WpsElement({0x10, 0x4A, 0x00, 0x01, 0x20, 0x10, 0x41, 0x00, 0x01, 0x00, 0x10, 0x57,
                       0x00, 0x01, 0x00}),
           kInfra, "Unknown;Unknown;FALSE;Unknown;2.0;FALSE;Unknown;Unknown;TRUE"},
          {"band 2.4", WpsElement({0x10, 0x3C, 0x00, 0x01, 0x01}), kInfra,
           "Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;2.4GHz;TRUE"},
          {"band 5", WpsElement({0x10, 0x3C, 0x00, 0x01, 0x02}), kInfra,
           "Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;5GHz;TRUE"},
          {"band 4 is none", WpsElement({0x10, 0x3C, 0x00, 0x01, 0x04}), kInfra, unknown8 + "TRUE"},
          {"a header exactly at the element end is not an attribute",
           WpsElement({0x10, 0x4A, 0x00, 0x01, 0x10, 0x10, 0x44, 0x00, 0x00}), kInfra,
           "Unknown;Unknown;Unknown;Unknown;1.0;Unknown;Unknown;Unknown;TRUE"},
      },
      kBssTextWps);
}

// The 55 802.11n fields of a record without HT elements.
std::vector<std::string> HtDefaults() {
  std::vector<std::string> f(55, "FALSE");
  // These fields are numbers and read "0" when nothing was found; the rest are flags. Field
  // numbers count from 1 as in the tests below, hence the n - 1.
  for (int n : {1, 7, 8, 13, 15, 22, 23, 26, 30, 31, 34, 35, 36, 39, 40, 51, 52, 53, 54}) {
    f[n - 1] = "0";
  }
  return f;
}

// Starts from the defaults and overrides only what the elements should change, so fields not
// listed are checked to have stayed put. The exponent and the spacing come from one A-MPDU byte:
// its low two bits give 3, and the spacing bits are kept in place, so bit 3 reads 8 rather than 2.
TEST(DescribeBss, HtTextOfA40MhzAccessPoint) {
  std::vector<std::string> f = HtDefaults();
  f[2 - 1] = "TRUE";   // coexistence management
  f[3 - 1] = "TRUE";   // neighbour bit 11
  f[4 - 1] = "TRUE";   // neighbour bit 12
  f[5 - 1] = "TRUE";   // HT capabilities present
  f[7 - 1] = "1";      // 20/40
  f[8 - 1] = "3";      // SM power save disabled
  f[10 - 1] = "TRUE";  // SGI 20
  f[11 - 1] = "TRUE";  // SGI 40
  f[12 - 1] = "TRUE";  // Tx STBC
  f[13 - 1] = "1";     // Rx STBC
  f[16 - 1] = "TRUE";  // DSSS/CCK 40
  f[22 - 1] = "3";     // A-MPDU exponent
  f[23 - 1] = "8";     // spacing, unshifted
  f[24 - 1] = "TRUE";  // Tx MCS set defined
  f[34 - 1] = "6";     // primary channel
  f[35 - 1] = "1";     // secondary above
  f[36 - 1] = "1";     // any width
  f[41 - 1] = "TRUE";  // non-greenfield present
  f[51 - 1] = "255";   // basic MCS 0-7
  f[55 - 1] = "TRUE";  // HT information present
  // Field 1 keeps its "0" although kSecondaryChannelOffset is in the beacon.
  const Bytes beacon = Concat({kOpenBeacon, kHtCapabilities, kHtOperation, kSecondaryChannelOffset,
                               kExtendedCapabilities, kNeighborReport, kWmmParameter});
  EXPECT_EQ(Describe(beacon, kBssTextHt), Join(f));
  // The same beacon without the HT elements gives the bare defaults, so the values above come from
  // the added elements and not from kOpenBeacon.
  EXPECT_EQ(Describe(kOpenBeacon, kBssTextHt), Join(HtDefaults()));
}

// The vendor forms set the two presence fields, 5 and 55, and nothing else: none of their
// capability or channel values may show up in the text.
TEST(DescribeBss, HtTextOfPreStandardElementsOnlyTellsPresence) {
  std::vector<std::string> f = HtDefaults();
  f[5 - 1] = "TRUE";
  f[55 - 1] = "TRUE";
  EXPECT_EQ(Describe(Concat({kOpenBeacon, kVendorHtCapabilities, kVendorHtInformation}), kBssTextHt),
            Join(f));
}

// Which field each bit of the HT words lands in, and how it reads.
TEST(DescribeBss, HtBitsLandInTheirFields) {
  // The word picks the bytes to set and the bit counts from the low end of that word, first byte
  // lowest. Field 0 marks a bit that must not change the text. A field of several bits has a row
  // for a bit with its weight: info1 bit 5 gives "1" in field 39 and bit 7 gives "4", so that
  // field starts at bit 5.
  struct BitCase {
    const char* word;
    int bit;
    int field;
    const char* text;
  };
  const BitCase cases[] = {
      {"cap", 0, 6, "TRUE"},   {"cap", 1, 7, "1"},      {"cap", 2, 8, "1"},
      {"cap", 3, 8, "2"},      {"cap", 4, 9, "TRUE"},   {"cap", 5, 10, "TRUE"},
      {"cap", 6, 11, "TRUE"},  {"cap", 7, 12, "TRUE"},  {"cap", 8, 13, "1"},
      {"cap", 9, 13, "2"},     {"cap", 10, 14, "TRUE"}, {"cap", 11, 15, "1"},
      {"cap", 12, 16, "TRUE"}, {"cap", 13, 17, "TRUE"}, {"cap", 14, 20, "TRUE"},
      {"cap", 15, 21, "TRUE"}, {"ampdu", 0, 22, "1"},   {"ampdu", 1, 22, "2"},
      {"ampdu", 2, 23, "4"},   {"ampdu", 3, 23, "8"},   {"ampdu", 4, 0, ""},
      {"info1", 0, 35, "1"},   {"info1", 1, 35, "2"},   {"info1", 2, 36, "1"},
      {"info1", 3, 37, "TRUE"}, {"info1", 4, 38, "TRUE"}, {"info1", 5, 39, "1"},
      {"info1", 7, 39, "4"},   {"op2", 0, 40, "1"},     {"op2", 1, 40, "2"},
      {"op2", 2, 41, "TRUE"},  {"op2", 3, 42, "TRUE"},  {"op2", 4, 43, "TRUE"},
      {"op2", 5, 0, ""},       {"op4", 5, 44, "TRUE"},  {"op4", 6, 45, "TRUE"},
      {"op4", 7, 46, "TRUE"},  {"op4", 8, 47, "TRUE"},  {"op4", 9, 48, "TRUE"},
      {"op4", 10, 49, "TRUE"}, {"op4", 11, 50, "TRUE"}, {"op4", 12, 0, ""},
  };
  for (const BitCase& c : cases) {
    Bytes cap = kHtCapabilities;
    Bytes op = kHtOperation;
    // The tested words start from zero, so the one bit set below is the only one in them. The
    // identifiers, the lengths and the primary channel in op[2] stay as they are.
    cap[2] = cap[3] = cap[4] = 0;  // capability word and A-MPDU parameters cleared
    // The MCS set starts at index 5, after the two header bytes, the capability word and the
    // A-MPDU byte, so its byte 12 is at 17. Left alone it could set field 24 in each row.
    cap[17] = 0;                   // MCS byte 12 cleared
    op[3] = op[4] = op[5] = op[6] = op[7] = 0;
    // The first basic MCS byte, which would otherwise show in field 51.
    op[8] = 0;
    const std::string word = c.word;
    // For bit 12 this sets cap[2 + 1] to 1 << 4 = 0x10, the high byte of the little-endian word,
    // and field 16 must then read TRUE.
    if (word == "cap") cap[2 + c.bit / 8] = static_cast<BYTE>(1 << (c.bit % 8));
    if (word == "ampdu") cap[4] = static_cast<BYTE>(1 << c.bit);
    if (word == "info1") op[3] = static_cast<BYTE>(1 << c.bit);
    if (word == "op2") op[4 + c.bit / 8] = static_cast<BYTE>(1 << (c.bit % 8));
    if (word == "op4") op[6 + c.bit / 8] = static_cast<BYTE>(1 << (c.bit % 8));
    // What remains without any tested bit: both elements present and primary channel 6. Comparing
    // the whole text also catches a bit that shows up in a second field.
    std::vector<std::string> f = HtDefaults();
    f[5 - 1] = "TRUE";
    f[34 - 1] = "6";
    f[55 - 1] = "TRUE";
    if (c.field != 0) f[c.field - 1] = c.text;
    EXPECT_EQ(Describe(Concat({cap, op}), kBssTextHt), Join(f)) << c.word << " bit " << c.bit;
  }
}

TEST(DescribeBss, HtSmallElementsAndSignedMcsWords) {
  Bytes op = kHtOperation;
  // The basic MCS words are little-endian and printed as signed 32-bit numbers, so four 0xFF bytes
  // read "-1" and not 4294967295.
  for (int i = 8; i < 12; ++i) op[i] = 0xFF;  // first basic MCS word 0xFFFFFFFF
  op[12] = 0x01;                               // second word 1
  std::vector<std::string> f = HtDefaults();
  f[1 - 1] = "2";  // element 62 read at length 3 only
  f[34 - 1] = "6";
  f[35 - 1] = "1";
  f[36 - 1] = "1";
  f[41 - 1] = "TRUE";
  f[51 - 1] = "-1";
  f[52 - 1] = "1";
  f[55 - 1] = "TRUE";
  EXPECT_EQ(Describe(Concat({op, Bytes{0x3E, 0x03, 0x02, 0x00, 0x00}}), kBssTextHt), Join(f));

  // Shorter than their minimum: ignored.
  const Bytes shortOnes = Concat({Bytes{0x2D, 0x19}, Bytes(25, 0xFF), Bytes{0x3D, 0x15},
                                  Bytes(21, 0xFF), Bytes{0x34, 0x0C}, Bytes(12, 0xFF)});
  // Each length byte is true, so the walk gets through all three elements: 25, 21 and 12 bytes,
  // each one short of what the decoder asks for. The bodies are all ones, so reading any of them
  // would turn defaults into other values.
  EXPECT_EQ(Describe(shortOnes, kBssTextHt), Join(HtDefaults()));
}

TEST(DescribeBss, BeaconTextIsTheRecordsBeaconPeriodAndUnknownKindsAreEmpty) {
  BssRecordFields fields;
  fields.elements = kOpenBeacon;
  // Differs from the builder's default of 100, so the text can only come from this record.
  fields.beaconPeriod = 102;
  EXPECT_EQ(DescribeRecord(BuildBssRecord(fields), kBssTextBeacon), "102");
  // A kind outside the known ones gives an empty text, above the range as well as below zero.
  EXPECT_EQ(DescribeRecord(BuildBssRecord(fields), 5), "");
  EXPECT_EQ(DescribeRecord(BuildBssRecord(fields), -1), "");
}

// Malformed input: every case below is read from an allocation of exactly the record's bytes,
// so a read outside fails under AddressSanitizer; the texts show what was still taken.
TEST(DescribeBss, MalformedElementsNeverReadOutsideTheRecord) {
  Bytes rsnHugePairwise = kRsnPskCcmp;
  // The AKM list is looked for behind the pairwise suites. With 65535 of them it would start at 10
  // + 65535 * 4 = 262150, far outside the element, so authentication stays Unknown and the group
  // cipher is what remains.
  rsnHugePairwise[8] = rsnHugePairwise[9] = 0xFF;  // pairwise count 0xFFFF
  Bytes wpaHugePairwise = kWpaPskTkip;
  // The WPA element has four more bytes in front, its OUI and type, so the count is at 12 and 13
  // instead of 8 and 9.
  wpaHugePairwise[12] = wpaHugePairwise[13] = 0xFF;
  Bytes rsnHugeAkm = kRsnPskCcmp;
  // Nothing has to be found behind the AKM list, so here the count only limits the loop and the
  // end of the element stops it after the one suite.
  rsnHugeAkm[14] = rsnHugeAkm[15] = 0xFF;  // AKM count 0xFFFF, one suite present
  // The 14 bytes kept are version, group suite, pairwise count and suite, and the AKM count. The
  // AKM suite itself is gone, so the element adds AES but no WPA2-PSK.
  Bytes rsnTruncated(kRsnPskCcmp.begin(), kRsnPskCcmp.end() - 6);  // claims 20 bytes, holds 14
  // Three suites need 12 bytes and 10 are left. TKIP and CCMP are whole and count, the last two
  // bytes are dropped, and no AKM list follows.
  Bytes rsnTwoOfThreeSuites = {0x30, 0x12, 0x01, 0x00, 0x00, 0x0F, 0xAC, 0x04,  // group CCMP
                               0x03, 0x00,                                      // 3 pairwise...
                               0x00, 0x0F, 0xAC, 0x02, 0x00, 0x0F, 0xAC, 0x04,  // ...2 present
                               0x00, 0x0F};                                     // half a suite
  // The length byte still claims the full element; the bytes present end right behind the group
  // suite, so TKIP is known and the AKM is not.
  const Bytes wpaCutAfterGroup(kWpaPskTkip.begin(), kWpaPskTkip.begin() + 12);
  const Bytes rsnCutInGroup(kRsnPskCcmp.begin(), kRsnPskCcmp.begin() + 7);  // group type missing
  // The length byte still claims the full size, and that is what the minimum is checked against.
  // An element that states a short length is ignored, but one cut off by the end of the record is
  // read as far as it goes.
  const Bytes htCapabilitiesCut(kHtCapabilities.begin(), kHtCapabilities.begin() + 5);
  std::vector<std::string> htCut = HtDefaults();
  htCut[5 - 1] = "TRUE";  // present, with the capability word and A-MPDU parameters it holds
  htCut[7 - 1] = "1";
  htCut[8 - 1] = "3";
  htCut[10 - 1] = "TRUE";
  htCut[11 - 1] = "TRUE";
  htCut[12 - 1] = "TRUE";
  htCut[13 - 1] = "1";
  htCut[16 - 1] = "TRUE";
  htCut[22 - 1] = "3";
  htCut[23 - 1] = "8";  // MCS byte 12 is missing: field 24 keeps FALSE
  std::vector<std::string> htInfoCut = HtDefaults();
  // The case supplies 0x06 and 0x05. The low two bits of 0x05 give 1 for field 35, and bit 2 gives
  // 1 for field 36.
  htInfoCut[34 - 1] = "6";  // primary channel and information byte 1 only
  htInfoCut[35 - 1] = "1";
  htInfoCut[36 - 1] = "1";
  htInfoCut[55 - 1] = "TRUE";

  struct Case {
    const char* name;
    Bytes elements;
    int kind;
    std::string expected;
  };
  // In the WPS rows an attribute counts when the bytes its value needs are present, even if its
  // stated length runs past the element: Config Methods with length 0x40 and two bytes at hand
  // still reads 0x0188. A stated length below the need makes it skipped, and the walk goes on to
  // the version behind it. A UUID needs 16 bytes, so neither 8 nor 2 will do. The presence field
  // turns TRUE once the OUI and type are there.
  const std::vector<Case> cases = {
      {"pairwise count 0xFFFF (RSN): group only", Concat({kSsidHome, rsnHugePairwise}),
       kBssTextSecurity, "Unknown;AES"},
      {"pairwise count 0xFFFF (WPA): group only", Concat({kSsidHome, wpaHugePairwise}),
       kBssTextSecurity, "Unknown;TKIP"},
      {"AKM count 0xFFFF: the suite present counts", Concat({kSsidHome, rsnHugeAkm}),
       kBssTextSecurity, "WPA2-PSK;AES"},
      {"last element longer than the record: read as far as it goes",
       Concat({kSsidHome, kWpaPskTkip, rsnTruncated}), kBssTextSecurity, "WPA-PSK;TKIP+AES"},
      {"pairwise list longer than its element: the whole suites count",
       Concat({kSsidHome, rsnTwoOfThreeSuites}), kBssTextSecurity, "Unknown;TKIP+AES"},
      {"WPA element cut after its group cipher", Concat({kSsidHome, wpaCutAfterGroup}),
       kBssTextSecurity, "Unknown;TKIP"},
      {"RSN element cut inside its group cipher", Concat({kSsidHome, rsnCutInGroup}),
       kBssTextSecurity, "Unknown;None"},
      {"HT capabilities cut after the A-MPDU parameters", Concat({kSsidHome, htCapabilitiesCut}),
       kBssTextHt, Join(htCut)},
      {"HT information cut after its first two bytes", Concat({kSsidHome, Bytes{0x3D, 0x16, 0x06, 0x05}}),
       kBssTextHt, Join(htInfoCut)},
      {"length byte 0xFF at the end", Concat({kSsidHome, Bytes{0xDD, 0xFF, 0x00, 0x50}}),
       kBssTextWps, "Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;FALSE"},
      {"WPS element shorter than its OUI", Concat({kSsidHome, Bytes{0xDD, 0x03, 0x00, 0x50, 0xF2}}),
       kBssTextWps, "Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;FALSE"},
      {"WPS Config Methods of one byte", WpsElement({0x10, 0x08, 0x00, 0x01, 0x01, 0x10, 0x4A,
                                                     0x00, 0x01, 0x10}),
       kBssTextWps, "Unknown;Unknown;Unknown;Unknown;1.0;Unknown;Unknown;Unknown;TRUE"},
      {"WPS UUID longer than the element, its bytes missing",
       WpsElement({0x10, 0x4A, 0x00, 0x01, 0x10, 0x10, 0x47, 0x00, 0x10, 0x01, 0x02}), kBssTextWps,
       "Unknown;Unknown;Unknown;Unknown;1.0;Unknown;Unknown;Unknown;TRUE"},
      {"WPS state longer than the element, its byte present",
       WpsElement({0x10, 0x4A, 0x00, 0x01, 0x10, 0x10, 0x44, 0x00, 0x05, 0x02}), kBssTextWps,
       "Unknown;Unknown;Unknown;Configured;1.0;Unknown;Unknown;Unknown;TRUE"},
      {"WPS Config Methods longer than the element, both bytes present",
       WpsElement({0x10, 0x08, 0x00, 0x40, 0x01, 0x88}), kBssTextWps,
       "0x0188;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;TRUE"},
      {"WPS element cut at the record end after whole attributes",
       Concat({kSsidHome, Bytes{0xDD, 0x20, 0x00, 0x50, 0xF2, 0x04, 0x10, 0x08, 0x00, 0x02, 0x01, 0x88,
                                0x10, 0x44, 0x00}}),
       kBssTextWps, "0x0188;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;TRUE"},
      {"WPS UUID of 8 bytes", WpsElement({0x10, 0x47, 0x00, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}),
       kBssTextWps, "Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;TRUE"},
      {"WPS Device Password ID cut at the record end: the element is there, the ID is not",
       Concat({kSsidHome, Bytes{0xDD, 0x0A, 0x00, 0x50, 0xF2, 0x04, 0x10, 0x12, 0x00, 0x02, 0x00}}),
       kBssTextWps, "Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;Unknown;TRUE"},
      {"extended capabilities of length 0 first", Concat({Bytes{0x7F, 0x00}, kSsidHome}),
       kBssTextHt, Join(HtDefaults())},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(c.elements, c.kind), c.expected) << c.name;
  }
}

TEST(DescribeBss, LyingLengthsAreClippedToTheBytesAtHand) {
  BssRecordFields fields;
  fields.elements = Concat({kSsidHome, kWpaPskTkip, kRsnPskCcmp});
  const std::vector<BYTE> good = BuildBssRecord(fields);
  // The cases below are copies of this record with one or two lengths changed, so they say nothing
  // unless the intact one decodes in full.
  ASSERT_EQ(DescribeRecord(good, kBssTextSecurity), "WPA-PSK+WPA2-PSK;TKIP+AES");

  // IELength and Length claim 1000 more bytes than were handed over.
  std::vector<BYTE> claimsMore = good;
  // Length is at offset 0 and IELength at 112. Both are raised, so neither can correct the other
  // and only the size of the span limits the walk.
  ULONG v = static_cast<ULONG>(good.size()) + 1000;
  std::memcpy(claimsMore.data(), &v, 4);
  v = static_cast<ULONG>(fields.elements.size()) + 1000;
  std::memcpy(claimsMore.data() + 112, &v, 4);
  EXPECT_EQ(DescribeRecord(claimsMore, kBssTextSecurity), "WPA-PSK+WPA2-PSK;TKIP+AES");

  // The record's Length ends inside the RSN element's AKM suite: the bytes behind it belong to
  // the next record and are not read; the ciphers before them still count.
  std::vector<BYTE> shortLength = good;
  // The RSN element ends in a four-byte AKM suite and two capability bytes. Taking 4 off leaves
  // half of that suite, so WPA2-PSK disappears while AES stays.
  v = static_cast<ULONG>(good.size()) - 4;
  std::memcpy(shortLength.data(), &v, 4);
  EXPECT_EQ(DescribeRecord(shortLength, kBssTextSecurity), "WPA-PSK;TKIP+AES");

  // IELength ends at the same place.
  std::vector<BYTE> shortIe = good;
  // Length is right this time, so IELength has to limit the walk by itself. The nearest of the
  // three ends counts: span, Length or IELength.
  v = static_cast<ULONG>(fields.elements.size()) - 4;
  std::memcpy(shortIe.data() + 112, &v, 4);
  EXPECT_EQ(DescribeRecord(shortIe, kBssTextSecurity), "WPA-PSK;TKIP+AES");
}

// Joins the builder, the list cursor and the decoder at the end of a full block, where a read past
// the last record also leaves the block.
TEST(DescribeBss, RecordEndingAtThe64KbEdge) {
  // Fill the block with records; the last one is cut so that it ends exactly at the block's
  // end and its last element claims 255 bytes more.
  std::vector<std::vector<BYTE>> records;
  // The records start behind the count, so its four bytes are taken off the space first.
  std::size_t used = sizeof(ULONG);
  BYTE n = 0;
  BssRecordFields fields;
  fields.elements = Concat({kSsidHome, kRates, kWpaPskTkip, kRsnPskCcmp, kWpsFull, kHtCapabilities});
  while (true) {
    fields.lastMacByte = n++;
    std::vector<BYTE> r = BuildBssRecord(fields);
    // The same fit rule as in BuildBssList, so a record accepted here isn't dropped there.
    if (used + r.size() > kNdisBssListBufferSize) break;
    used += r.size();
    records.push_back(r);
  }
  const std::size_t tail = kNdisBssListBufferSize - used;
  // The space left over depends on the sizes of the fixtures. Without this check the unsigned
  // subtraction below could wrap, and the two writes at the end of the elements need bytes to land
  // on.
  ASSERT_GT(tail, kNdisBssidExFixedSize + 4);
  fields.elements = Concat({kSsidHome, kWpaPskTkip});
  fields.elements.resize(tail - kNdisBssidExFixedSize, 0x00);
  fields.elements[fields.elements.size() - 2] = 0xDD;  // an element header at the very end...
  fields.elements[fields.elements.size() - 1] = 0xFF;  // ...claiming 255 bytes
  // The zero filler would end the walk at its first zero length byte; make it one long vendor
  // element instead that runs to the edge and beyond.
  const std::size_t fill = kSsidHome.size() + kWpaPskTkip.size();
  // The body behind this header starts with zeros, which match no vendor OUI the decoder looks
  // for, so the last record's text comes from the WPA element alone.
  fields.elements[fill] = 0xDD;
  fields.elements[fill + 1] = 0xFF;
  // The builder sets Length to the true size, which is exactly the tail. The record is therefore
  // whole for the list cursor, and only the element lengths inside it are wrong.
  records.push_back(BuildBssRecord(fields));
  const std::vector<BYTE> block = BuildBssList(records);
  ASSERT_EQ(block.size(), kNdisBssListBufferSize);

  const ExactBytes exact(block);
  BssidListCursor cursor(exact.span());
  // Confirms that the list builder left no record out, the last one included.
  ASSERT_EQ(cursor.count(), records.size());
  std::span<const BYTE> record;
  std::size_t seen = 0;
  while (cursor.next(record)) {
    // seen is raised before the comparison, so it counts from 1 and equals the size on the final
    // record.
    const bool last = ++seen == records.size();
    EXPECT_EQ(DescribeBssText(record, kBssTextSecurity),
              last ? "WPA-PSK;TKIP" : "WPA-PSK+WPA2-PSK;TKIP+AES");
    // These texts are not compared; the calls make the other kinds walk the same records, so a
    // read outside the block can show under AddressSanitizer.
    for (int kind = 0; kind <= 4; ++kind) DescribeBssText(record, kind);
  }
  EXPECT_EQ(seen, records.size());
  // The walk has used the block to its last byte, which proves that the final record really
  // touched the edge.
  EXPECT_EQ(cursor.offset(), kNdisBssListBufferSize);
}

}  // namespace

// The WLAN profile document: its exact text for each kind of network, and that the Native
// Wifi service takes it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "profiles/xml/CProfileXmlWriter.h"
#include "tests/profilexml/WlanServiceMachine.h"
#include "tests/profilexml/WriterFixtures.h"
#include "tests/support/CaseName.h"

namespace profilexml_test {
namespace {

// Holds everything one BuildProfile call returns. The trailing parentheses zero the arrays, so a
// buffer the writer leaves alone reads as empty text. The struct owns its buffers and can be moved
// but not copied.
struct Built {
  std::unique_ptr<WCHAR[]> name{new WCHAR[CProfileXmlWriter::kProfileNameChars]()};
  std::unique_ptr<WCHAR[]> nameText{new WCHAR[CProfileXmlWriter::kProfileNameChars]()};
  std::unique_ptr<WCHAR[]> xml{new WCHAR[CProfileXmlWriter::kProfileXmlChars]()};
  std::unique_ptr<WCHAR[]> eap{new WCHAR[CProfileXmlWriter::kEapUserXmlChars]()};
  DWORD bssType = 0;
  ULONG useBssid = 0;
  ULONG secured = 0;
  BOOL valid = FALSE;
};

// Runs a fresh writer for every call, so no state passes from one document to the next. The aged
// scan list matters to the tests whose configuration has no SSID; the others leave it null.
Built Build(const StationConfig& config, const BYTE* aged = nullptr) {
  Built b;
  CProfileXmlWriter writer;
  b.valid = writer.BuildProfile(b.name.get(), b.nameText.get(), &config, &b.bssType, b.xml.get(), b.eap.get(),
                                &b.useBssid, &b.secured, aged);
  return b;
}

// A 13-byte WEP key, which the document has to show as 26 hex digits.
const std::vector<BYTE> kWep13 = {0x4F, 0x61, 0x6B, 0x48, 0x69, 0x6C, 0x6C, 0x4C, 0x69, 0x62, 0x72, 0x61, 0x72};

// The whole text is spelled out here instead of coming from ProfileDocument, so this test also
// holds when that helper changes along with the writer. Any change to the layout of the document
// has to be made in both places.
TEST(ProfileWriterTest, Wpa2PersonalPassphraseIsWrittenExactly) {
  Config c;
  c.c.AuthMode = kAuthWpa2Psk;
  c.c.Encryption = kEncryptionAes;
  c.SetPsk("amber-lantern-42-xyz");
  Built b = Build(c.c);
  EXPECT_TRUE(b.valid);
  EXPECT_EQ(Narrow(b.xml.get()),
            "<?xml version=\"1.0\"?><WLANProfile xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v1\">"
            "<name><![CDATA[HomeNet]]></name><SSIDConfig><SSID><hex>486f6d654e6574</hex><name>HomeNet</name>"
            "</SSID><nonBroadcast>true</nonBroadcast></SSIDConfig><connectionType>ESS</connectionType>"
            "<connectionMode>auto</connectionMode><autoSwitch>false</autoSwitch><MSM><security><authEncryption>"
            "<authentication>WPA2PSK</authentication><encryption>AES</encryption><useOneX>false</useOneX>"
            "</authEncryption><sharedKey><keyType>passPhrase</keyType><protected>false</protected>"
            "<keyMaterial>amber-lantern-42-xyz</keyMaterial></sharedKey></security></MSM></WLANProfile>");
  // The writer gives the name in two forms: the plain one that is used to address the profile at
  // the service, and the one wrapped in CDATA as it stands in the document.
  EXPECT_EQ(Narrow(b.name.get()), "HomeNet");
  EXPECT_EQ(Narrow(b.nameText.get()), "<![CDATA[HomeNet]]>");
  EXPECT_EQ(b.bssType, static_cast<DWORD>(dot11_BSS_type_infrastructure));
  EXPECT_EQ(b.secured, 1u);
  // A network with a pre-shared key has no user credentials document.
  EXPECT_EQ(b.eap[0], 0);
}

// One row of the table. Both functions start from defaults that describe an open infrastructure
// network, so a row states only its differences, and a row with two empty bodies expects exactly
// that open profile.
struct DocumentCase {
  const char* label;
  std::function<void(Config&)> setup;
  std::function<void(ExpectedProfile&)> expect;
  // Numbered as in the DOT11_BSS_TYPE enumeration: 1 is infrastructure, 2 is independent and 3 is
  // any.
  DWORD bssType;
  ULONG secured;
  bool accepted;  // by the service
};
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.label; }

// Exactly 64 hex digits, one more than the longest WPA passphrase. At this length the text is the
// 256-bit key itself and is written as networkKey, not as passPhrase.
const std::string kPsk64 = "6a1f0e3b9c4d2a7e5f80b1c2d3e4f5061728394a5b6c7d8e9f00112233445566";

const DocumentCase kDocumentCases[] = {
    {"Open",
     [](Config&) {},
     [](ExpectedProfile&) {},
     1, 0, true},
    {"OpenWithWep",
     [](Config& c) {
       // Open authentication can still go with WEP. The key must then be written, and the network
       // counts as secured.
       c.c.Encryption = kEncryptionWep;
       c.SetWepKey(0, kWep13, true);
     },
     [](ExpectedProfile& p) {
       p.encryption = "WEP";
       p.keyType = "networkKey";
       p.keyProtected = "false";
       // WEP key bytes are written as upper-case hex, unlike the SSID, which is written in lower
       // case.
       p.keyMaterial = "4F616B48696C6C4C6962726172";
       // The index counts from zero, as the slot given to SetWepKey does.
       p.keyIndex = "0";
     },
     1, 1, true},
    {"WpaPskPassphrase",
     [](Config& c) {
       c.c.AuthMode = kAuthWpaPsk;
       c.c.Encryption = kEncryptionTkip;
       c.SetPsk("copper kettle morning");
     },
     [](ExpectedProfile& p) {
       p.authentication = "WPAPSK";
       p.encryption = "TKIP";
       p.keyType = "passPhrase";
       p.keyProtected = "false";
       // Spaces in a passphrase are written as numeric references, so each of the two spaces grows
       // from one character to five.
       p.keyMaterial = "copper&#32;kettle&#32;morning";
     },
     1, 1, true},
    {"WpaPskHexKey",
     [](Config& c) {
       c.c.AuthMode = kAuthWpaPsk;
       c.c.Encryption = kEncryptionAes;
       c.SetPsk(kPsk64);
     },
     [](ExpectedProfile& p) {
       p.authentication = "WPAPSK";
       p.encryption = "AES";
       p.keyType = "networkKey";
       p.keyProtected = "false";
       // The key is expected just as it was entered, with its lower-case digits.
       p.keyMaterial = kPsk64;
     },
     1, 1, true},
    {"Wpa2PskHexKey",
     [](Config& c) {
       c.c.AuthMode = kAuthWpa2Psk;
       c.c.Encryption = kEncryptionAes;
       c.SetPsk(kPsk64);
     },
     [](ExpectedProfile& p) {
       p.authentication = "WPA2PSK";
       p.encryption = "AES";
       p.keyType = "networkKey";
       p.keyProtected = "false";
       p.keyMaterial = kPsk64;
     },
     1, 1, true},
    {"AdhocOpen",
     [](Config& c) { c.c.InfrastructureMode = 0; },
     [](ExpectedProfile& p) { p.adhoc = true; },
     2, 0, true},
    {"AdhocWpa2Psk",
     [](Config& c) {
       // Mode 0 is an ad hoc network, which changes both the document and the BSS type, here 2.
       c.c.InfrastructureMode = 0;
       c.c.AuthMode = kAuthWpa2Psk;
       c.c.Encryption = kEncryptionAes;
       c.SetPsk("lan-party-2024");
     },
     [](ExpectedProfile& p) {
       p.adhoc = true;
       p.authentication = "WPA2PSK";
       p.encryption = "AES";
       p.keyType = "passPhrase";
       p.keyProtected = "false";
       p.keyMaterial = "lan-party-2024";
     },
     2, 1, true},
    // WPA-None has no place in a profile of this service: written as the writer always did,
    // and refused.
    {"AdhocWpaNone",
     [](Config& c) {
       c.c.InfrastructureMode = 0;
       c.c.AuthMode = kAuthWpaNone;
       c.c.Encryption = kEncryptionTkip;
       c.SetPsk("lan-party-2024");
     },
     [](ExpectedProfile& p) {
       p.adhoc = true;
       // The document names the nearest ordinary authentication, so the text alone does not tell
       // this row from a WPA-PSK ad hoc network with the same cipher.
       p.authentication = "WPAPSK";
       p.encryption = "TKIP";
       p.keyType = "passPhrase";
       p.keyProtected = "false";
       p.keyMaterial = "lan-party-2024";
     },
     2, 1, false},
    {"AutomaticModeGivesAnyBssType",
     [](Config& c) { c.c.InfrastructureMode = 2; },
     [](ExpectedProfile&) {},
     3, 0, true},
    {"EncryptionKeyAbsentIsUnsecured",
     [](Config& c) { c.c.Encryption = 2; },
     [](ExpectedProfile&) {},
     1, 0, true},
    {"AutoSwitchAuthenticationIsOpenWithoutCipher",
     [](Config& c) {
       // The cipher set on the next line does not reach the document, which stays open and without
       // encryption, yet the writer reports the network as secured. The flag can therefore not be
       // derived from the text.
       c.c.AuthMode = 2;
       c.c.Encryption = kEncryptionAes;
     },
     [](ExpectedProfile&) {},
     1, 1, true},
};

class DocumentTest : public testing::TestWithParam<DocumentCase> {};

// Builds the input and the expectation from the same row, compares the text and the returned
// values, then asks the service.
TEST_P(DocumentTest, TextAndServiceVerdict) {
  const DocumentCase& t = GetParam();
  Config c;
  t.setup(c);
  ExpectedProfile expected;
  t.expect(expected);
  Built b = Build(c.c);
  // Holds for the WPA-None row as well: the writer's result says that it finished a document, not
  // that the service will take it.
  EXPECT_TRUE(b.valid);
  EXPECT_EQ(Narrow(b.xml.get()), ProfileDocument(expected));
  EXPECT_EQ(b.bssType, t.bssType);
  EXPECT_EQ(b.secured, t.secured);
  WlanServiceMachine machine;
  DWORD reason = 0;
  // The comparison yields a bool, so a refusal is a pass for a row that expects one.
  EXPECT_EQ(machine.SetProfile(b.xml.get(), &reason) == ERROR_SUCCESS, t.accepted) << "reason " << reason;
}

INSTANTIATE_TEST_SUITE_P(Networks, DocumentTest, testing::ValuesIn(kDocumentCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Shared WEP with each of the four keys as the transmit key.
class SharedWepTest : public testing::TestWithParam<int> {};

// Fills all four slots and marks one, so picking a fixed slot, or the first one filled, fails for
// at least three of the parameters.
TEST_P(SharedWepTest, TransmitKeyGivesMaterialAndIndex) {
  const int transmit = GetParam();
  Config c;
  c.c.AuthMode = kAuthShared;
  c.c.Encryption = kEncryptionWep;
  for (int k = 0; k < 4; ++k) {
    // Each key is recognisable by its digits. Key 2 is the byte 02 followed by twelve times A2,
    // and its small first byte also shows that a leading zero is kept.
    std::vector<BYTE> key(13, static_cast<BYTE>(0xA0 + k));
    key[0] = static_cast<BYTE>(k);
    c.SetWepKey(k, key, k == transmit);
  }
  // A copy from before the call, needed because the writer receives the configuration by pointer
  // and could change the key block behind it.
  const std::vector<BYTE> before(c.blocks[transmit]);
  Built b = Build(c.c);
  ExpectedProfile p;
  p.authentication = "shared";
  p.encryption = "WEP";
  p.keyType = "networkKey";
  p.keyProtected = "false";
  static const char* kDigits = "0123456789ABCDEF";
  for (std::size_t i = 0; i < 13; ++i) {
    // The key bytes sit behind a header in the block, so reading starts at the offset. The high
    // half of each byte gives the first digit: 0xA2 becomes A and then 2.
    const BYTE v = c.blocks[transmit][kKeyBlockKeyOffset + i];
    p.keyMaterial += kDigits[v >> 4];
    p.keyMaterial += kDigits[v & 15];
  }
  p.keyIndex = std::to_string(transmit);
  EXPECT_TRUE(b.valid);
  EXPECT_EQ(Narrow(b.xml.get()), ProfileDocument(p));
  EXPECT_EQ(p.keyMaterial.size(), 26u);
  EXPECT_EQ(c.blocks[transmit], before);  // the key bytes stay as they were
  WlanServiceMachine machine;
  DWORD reason = 0;
  EXPECT_EQ(machine.SetProfile(b.xml.get(), &reason), static_cast<DWORD>(ERROR_SUCCESS)) << reason;
}

INSTANTIATE_TEST_SUITE_P(Keys, SharedWepTest, testing::Values(0, 1, 2, 3),
    ::testing::PrintToStringParamName());

// A key is stored in slot 2 but not marked for transmission, so there is neither material nor an
// index to write. The writer must say so, and the service must refuse the text it left behind.
TEST(ProfileWriterTest, WepWithoutTransmitKeyIsNotAValidDocument) {
  Config c;
  c.c.AuthMode = kAuthShared;
  c.c.Encryption = kEncryptionWep;
  c.SetWepKey(2, kWep13, false);
  Built b = Build(c.c);
  ExpectedProfile p;
  p.authentication = "shared";
  p.encryption = "WEP";
  p.keyType = "networkKey";
  p.keyProtected = "false";
  // The text is still compared although the build fails, with the key material and the index left
  // unset in the expectation.
  EXPECT_EQ(Narrow(b.xml.get()), ProfileDocument(p));
  EXPECT_FALSE(b.valid);
  WlanServiceMachine machine;
  EXPECT_EQ(machine.SetProfile(b.xml.get()), static_cast<DWORD>(ERROR_BAD_PROFILE));
}

// The same SSID appears in three spellings with different rules: as hex of the real bytes, as
// escaped text under SSID, and raw inside CDATA as the profile name.
TEST(ProfileWriterTest, SsidTextsCarryEntitiesRawCharactersAndPaddedHex) {
  Config c("a&b \"c'\n");
  Built b = Build(c.c);
  const std::string xml = Narrow(b.xml.get());
  // The line feed cannot stand in a name: it reads '?' there, and 0a in the hexadecimal form.
  EXPECT_NE(xml.find("<hex>612662202263270a</hex>"), std::string::npos) << xml;
  // Here the space is a reference too, while in the CDATA form below every character except the
  // line feed stays as it is.
  EXPECT_NE(xml.find("<name>a&amp;b&#32;&quot;c&apos;?</name>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<name><![CDATA[a&b \"c'?]]></name>"), std::string::npos) << xml;
  // The returned name must equal what a parser reads from the CDATA section, otherwise later calls
  // by name would miss the profile.
  EXPECT_EQ(Narrow(b.name.get()), "a&b \"c'?");
  WlanServiceMachine machine;
  EXPECT_EQ(machine.SetProfile(b.xml.get()), static_cast<DWORD>(ERROR_SUCCESS));
}

// SSIDs that XML cannot carry as written still give a document the service takes, under the
// SSID's real bytes.
class UnsafeSsidTest : public testing::TestWithParam<std::string> {};

// The name may be altered to make it fit for XML, but the hex form may not, so the test reads the
// profile back from the service and looks for the original bytes there.
TEST_P(UnsafeSsidTest, DocumentIsWellFormedAndAccepted) {
  const std::string& ssid = GetParam();
  Config c(ssid);
  Built b = Build(c.c);
  EXPECT_TRUE(b.valid);
  WlanServiceMachine machine;
  DWORD reason = 0;
  ASSERT_EQ(machine.SetProfile(b.xml.get(), &reason), static_cast<DWORD>(ERROR_SUCCESS)) << reason;
  // The profile is stored under the name the writer gave back, so the connector finds it.
  LPWSTR stored = nullptr;
  ASSERT_EQ(WlanGetProfile(machine.handle(), &machine.guid(), b.name.get(), nullptr, &stored, nullptr, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  std::string hex;
  // The bytes are taken as unsigned because 0xE9 as a negative char would give a negative index
  // into the digit table. As unsigned it gives e and then 9.
  for (unsigned char ch : ssid) {
    static const char* d = "0123456789abcdef";
    hex += d[ch >> 4];
    hex += d[ch & 15];
  }
  EXPECT_NE(Narrow(stored).find("<hex>" + hex + "</hex>"), std::string::npos);
  // The service allocates the returned text, so it goes back through WlanFreeMemory and not
  // through delete.
  WlanFreeMemory(stored);
}

// The sequence ]]> would end a CDATA section early, and 32 bytes is the longest SSID. The string
// with a NUL is given its length of 10, because otherwise the constructor would stop at the NUL.
// The last value is not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(Ssids, UnsafeSsidTest,
                         testing::Values(std::string("end]]>here"), std::string("]]>"),
                                         std::string("tab\there"), std::string("bell\x07"),
                                         std::string("nul\0inside", 10), std::string(32, '\0'),
                                         std::string(32, '&'), std::string("caf\xE9")),
    testsupport::PrintedCaseName());

// Checks that the BSSID flag comes back from the build, and that MakeBssidList fills the caller's
// list in place with one address and returns that same list.
TEST(ProfileWriterTest, DiscoveryFlagAndBssidListPassThrough) {
  Config c;
  c.c.UseBssid = 1;
  const BYTE bssid[6] = {0x00, 0x1F, 0x3A, 0x52, 0x7C, 0x10};
  std::memcpy(c.c.Bssid, bssid, 6);
  Built b = Build(c.c);
  EXPECT_EQ(b.useBssid, 1u);
  DOT11_BSSID_LIST list{};
  // The header is set before the call and its type is checked afterwards, so MakeBssidList must
  // leave it to the caller.
  list.Header = {0x80, 1, sizeof list};
  EXPECT_EQ(CProfileXmlWriter::MakeBssidList(&list, c.c.Bssid), &list);
  EXPECT_EQ(list.uNumOfEntries, 1u);
  EXPECT_EQ(list.uTotalNumOfEntries, 1u);
  EXPECT_EQ(std::memcmp(list.BSSIDs[0], bssid, 6), 0);
  EXPECT_EQ(list.Header.Type, 0x80);
}

}  // namespace
}  // namespace profilexml_test

namespace profilexml_test {
namespace {

// A configuration without an SSID connects to the strongest open infrastructure network of
// the aged scan list: no privacy bit, no security element, not an ad hoc cell.
struct ScanEntry {
  std::string ssid;
  // Signal strength is negative, and the value nearer to zero is the stronger: -40 beats -70.
  LONG rssi;
  ULONG privacy;
  ULONG infrastructure;
  bool rsnElement;
};

// Lays out the binary scan list by hand: a 4-byte count, then entries of varying length back to
// back, each starting with its own length. The entries together must fit into
// kNdisBssListBufferSize.
std::vector<BYTE> AgedList(const std::vector<ScanEntry>& entries) {
  std::vector<BYTE> list(kNdisBssListBufferSize, 0);
  size_t at = 4;
  ULONG count = 0;
  const std::vector<BYTE> rsn = {48, 20, 1, 0, 0, 0x0F, 0xAC, 4, 1, 0, 0, 0x0F, 0xAC, 4, 1, 0, 0, 0x0F, 0xAC, 2, 0, 0};
  for (const ScanEntry& e : entries) {
    std::vector<BYTE> ies;
    if (e.rsnElement) ies = rsn;
    // The fixed part is 116 bytes. With the 22 bytes of the security element an entry takes 138.
    const ULONG length = static_cast<ULONG>(116 + ies.size());
    // Offsets count from the start of the current entry. The bytes are copied because an entry
    // need not be aligned: after four entries of 116 bytes and one of 138, the sixth starts at
    // byte 606.
    auto put = [&](size_t offset, ULONG v) { std::memcpy(list.data() + at + offset, &v, 4); };
    put(0, length);
    list[at + 4] = 0x02;
    // Gives each entry a different address, the last byte counting up from 1.
    list[at + 9] = static_cast<BYTE>(count + 1);
    put(12, static_cast<ULONG>(e.ssid.size()));
    // The text has room for 32 bytes, up to the privacy field at offset 48; the unused rest stays
    // zero.
    std::memcpy(list.data() + at + 16, e.ssid.data(), e.ssid.size());
    put(48, e.privacy);
    // The cast keeps the bit pattern, so a negative strength reads back unchanged as a signed
    // number.
    put(52, static_cast<ULONG>(e.rssi));
    put(72, 2437000);
    put(92, e.infrastructure);
    put(112, static_cast<ULONG>(ies.size()));
    std::copy(ies.begin(), ies.end(), list.begin() + static_cast<std::ptrdiff_t>(at + 116));
    // Must equal the length stored at the start of the entry, since a reader uses that value to
    // find the next one.
    at += length;
    ++count;
  }
  std::memcpy(list.data(), &count, 4);
  return list;
}

// The three unsuitable networks, at -40, -30 and -20, are all stronger than the right one, and
// each fails a different condition: privacy, mode or security element. Ignoring one of these would
// change the winner. Cafe-Fast and Cafe-Equal tie at -50, and the earlier entry wins.
TEST(ProfileWriterTest, WithoutAnSsidTheStrongestOpenNetworkIsWritten) {
  const std::vector<BYTE> aged = AgedList({{"Cafe-Slow", -70, 0, 1, false},
                                           {"Locked", -40, 1, 1, false},
                                           {"Cafe-Fast", -50, 0, 1, false},
                                           {"Party", -30, 0, 0, false},
                                           {"RsnWithoutPrivacy", -20, 0, 1, true},
                                           {"Cafe-Equal", -50, 0, 1, false}});
  Config c("");
  Built b = Build(c.c, aged.data());
  EXPECT_TRUE(b.valid);
  EXPECT_EQ(Narrow(b.name.get()), "Cafe-Fast") << "the first of equally strong ones";
  const std::string xml = Narrow(b.xml.get());
  EXPECT_NE(xml.find("<name>Cafe-Fast</name>"), std::string::npos) << xml;
  // A network that was picked from the scan gets connection mode manual, where a configured SSID
  // gets auto.
  EXPECT_NE(xml.find("<connectionType>ESS</connectionType><connectionMode>manual</connectionMode>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<authentication>open</authentication><encryption>none</encryption>"), std::string::npos)
      << xml;
  EXPECT_EQ(b.bssType, static_cast<DWORD>(dot11_BSS_type_infrastructure));
  EXPECT_EQ(b.secured, 0u);
}

// With no SSID and no candidate there is no name to write a profile for, so the build must fail,
// both for a list where nothing qualifies and for a null list.
TEST(ProfileWriterTest, WithoutAnSsidOrAnOpenNetworkNoProfileIsMade) {
  const std::vector<BYTE> aged = AgedList({{"Locked", -40, 1, 1, false}, {"Party", -30, 0, 0, false}});
  Config c("");
  EXPECT_FALSE(Build(c.c, aged.data()).valid);
  EXPECT_FALSE(Build(c.c, nullptr).valid) << "no list at all";
}

}  // namespace
}  // namespace profilexml_test

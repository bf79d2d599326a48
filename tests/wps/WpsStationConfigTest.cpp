// A WPS credential turned into a station configuration: the NDIS modes, the WEP key block and
// the pre-shared key.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "controller/ActionQueue.h"
#include "controller/StationConfig.h"
#include "controller/WpsCredential.h"

namespace {

// Each row describes a WPS credential and the station configuration expected from it. The
// parameterised test puts the credential into the global list, builds a configuration from index 0
// and compares the modes, the WEP block and the pre-shared key, or checks that an unusable
// credential leaves the record empty. A second test covers how an index is resolved. Both share
// the global list and therefore reset it first, and both free each configuration they allocate.
struct ConfigCase {
  const char* name;
  ULONG authType, encrType, keyIndex;
  std::string key;
  ULONG authMode, encryption;
  int wepSlot;                  // -1: no WEP block
  std::vector<BYTE> wepKey;     // the block's key bytes
  std::string psk;
  bool usable = true;  // false: the credential is passed over, the record stays empty
};
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class WpsStationConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(WpsStationConfig, CarriesTheCredentialsSecurity) {
  const ConfigCase& c = GetParam();
  // The builder takes only an index and reads the credential from this global, so leftovers of an
  // earlier row must go before the new one is filled in.
  g_WpsCredentials = {};
  g_WpsCredentials.Count = 1;
  WpsCredential& w = g_WpsCredentials.Credentials[0];
  w.SsidLength = 4;
  std::memcpy(w.Ssid, "Net1", 4);
  w.AuthType = c.authType;
  w.EncrType = c.encrType;
  w.KeyIndex = c.keyIndex;
  // The length leaves out a terminator and none is copied, so the code under test has to go by
  // KeyLength.
  w.KeyLength = static_cast<ULONG>(c.key.size());
  std::memcpy(w.Key, c.key.data(), c.key.size());
  const BYTE mac[6] = {2, 4, 6, 8, 10, 12};
  std::memcpy(w.MacAddress, mac, 6);

  EXPECT_EQ(WpsCredentialUsable(w), c.usable);
  StationConfig* config = AllocStationConfig();
  // The builder's result has to agree with the usability check for the same credential.
  ASSERT_EQ(BuildStationConfigFromWps(0, config), c.usable);
  if (!c.usable) {
    EXPECT_EQ(config->Valid, 0u);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(config->WepKey[slot], nullptr) << "no zero key in slot " << slot;
    // A refused credential still leaves an allocated record behind, so this early exit frees it
    // too.
    FreeStationConfig(config);
    return;
  }
  EXPECT_EQ(config->AuthMode, c.authMode);
  EXPECT_EQ(config->Encryption, c.encryption);
  EXPECT_EQ(config->InfrastructureMode, 1u);
  EXPECT_EQ(config->RtsThreshold, 2347u);
  EXPECT_EQ(config->Ssid.SsidLength, 4u);
  EXPECT_EQ(std::memcmp(config->Bssid, mac, 6), 0);
  EXPECT_EQ(config->Valid, 1u);
  for (int slot = 0; slot < 4; ++slot) {
    if (slot != c.wepSlot) {
      EXPECT_EQ(config->WepKeySize[slot], 0u) << "slot " << slot;
      continue;
    }
    // The block is read right below, so a null pointer has to end the test here.
    ASSERT_NE(config->WepKey[slot], nullptr);
    const BYTE* block = config->WepKey[slot];
    ULONG length = 0, index = 0, keyLength = 0;
    // The block is raw bytes with three four-byte fields at offsets 0, 4 and 8. Copying them out
    // avoids any assumption about alignment.
    std::memcpy(&length, block, 4);
    std::memcpy(&index, block + 4, 4);
    std::memcpy(&keyLength, block + 8, 4);
    EXPECT_EQ(keyLength, c.wepKey.size());
    // The first field covers the whole block, not just the key: a five-byte key gives 5 plus the
    // fixed overhead.
    EXPECT_EQ(length, keyLength + kKeyBlockOverhead);
    EXPECT_EQ(config->WepKeySize[slot], length);
    // The top bit is set whether or not the credential carried it: index 1 becomes 0x80000001, and
    // 0x80000002 stays as it is but still lands in slot 2.
    EXPECT_EQ(index, c.keyIndex | 0x80000000u) << "the credential's key is the transmit key";
    EXPECT_EQ(std::vector<BYTE>(block + 12, block + 20), std::vector<BYTE>(8, 0xFF));
    EXPECT_EQ(std::vector<BYTE>(block + kKeyBlockKeyOffset, block + kKeyBlockKeyOffset + keyLength), c.wepKey);
  }
  // The string is built from PskLength, so stray bytes after the key would not hide a wrong
  // length. WEP, open and enterprise rows expect it empty.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(config->Psk), config->PskLength), c.psk);
  FreeStationConfig(config);
}

const std::vector<BYTE> kThirteenHex = {0x4F, 0x61, 0x6B, 0x48, 0x69, 0x6C, 0x6C,
                                        0x4C, 0x69, 0x62, 0x72, 0x61, 0x72};

// Where several type bits are set, the older mode wins: 0x20 alone gives WPA2-PSK but 0x22 gives
// WPA-PSK, and 0x0C gives TKIP although 0x08 alone gives AES. WEP keys of 10 or 26 hex digits are
// decoded two digits to a byte, those of 5 or 13 characters are taken as they are, and lengths 0,
// 7 and 16 make the credential unusable. Key index 5 is different: the credential stays usable,
// but no slot is filled.
INSTANTIATE_TEST_SUITE_P(
    Cases, WpsStationConfig,
    ::testing::Values(
        ConfigCase{"Wpa2PskPassphrase", 0x20, 0x08, 0, "amber-lantern-42", kAuthWpa2Psk, kEncryptionAes, -1, {},
                   "amber-lantern-42"},
        ConfigCase{"MixedPskIsWpaPskWithTkip", 0x22, 0x0C, 0, "copper", kAuthWpaPsk, kEncryptionTkip, -1, {}, "copper"},
        ConfigCase{"WpaEnterpriseCarriesNoKey", 0x08, 0x04, 0, "ignored", kAuthWpa, kEncryptionTkip, -1, {}, ""},
        ConfigCase{"OpenUnencrypted", 0x01, 0x01, 0, "", kAuthOpen, kEncryptionDisabled, -1, {}, ""},
        ConfigCase{"UnknownTypesAreOpenAndDisabled", 0x40, 0x10, 0, "", kAuthOpen, kEncryptionDisabled, -1, {}, ""},
        ConfigCase{"Wep26HexDigitsDecodeTo13Bytes", 0x01, 0x02, 0, "4F616B48696C6C4C6962726172", kAuthOpen,
                   kEncryptionWep, 0, kThirteenHex, ""},
        ConfigCase{"Wep10HexDigitsInSlotTwo", 0x04, 0x02, 0x80000002, "B3A41C77E2", kAuthShared, kEncryptionWep, 2,
                   {0xB3, 0xA4, 0x1C, 0x77, 0xE2}, ""},
        ConfigCase{"WepFiveCharacters", 0x01, 0x02, 1, "abcde", kAuthOpen, kEncryptionWep, 1,
                   {'a', 'b', 'c', 'd', 'e'}, ""},
        ConfigCase{"WepThirteenCharacters", 0x01, 0x02, 3, "thirteen-char", kAuthOpen, kEncryptionWep, 3,
                   std::vector<BYTE>({'t', 'h', 'i', 'r', 't', 'e', 'e', 'n', '-', 'c', 'h', 'a', 'r'}), ""},
        ConfigCase{"WepSixteenCharactersIsNoKey", 0x01, 0x02, 3, "sixteen-chars-ab", kAuthOpen, kEncryptionWep, -1,
                   {}, "", false},
        ConfigCase{"WepSevenCharactersIsNoKey", 0x04, 0x02, 0, "seven-7", kAuthShared, kEncryptionWep, -1, {}, "",
                   false},
        ConfigCase{"WepWithoutKeyIsNoKey", 0x01, 0x02, 0, "", kAuthOpen, kEncryptionWep, -1, {}, "", false},
        ConfigCase{"WepKeyIndexFiveFillsNoSlot", 0x01, 0x02, 5, "B3A41C77E2", kAuthOpen, kEncryptionWep, -1, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WpsStationConfig, AnIndexOutsideTheTableTakesTheFirstCredential) {
  g_WpsCredentials = {};
  g_WpsCredentials.Count = 2;
  g_WpsCredentials.Credentials[0].SsidLength = 1;
  g_WpsCredentials.Credentials[0].Ssid[0] = 'A';
  g_WpsCredentials.Credentials[1].SsidLength = 1;
  g_WpsCredentials.Credentials[1].Ssid[0] = 'B';
  // With two credentials, only 1 picks the second. 2 is the first index past the end, and together
  // with 7, -1 and 100 it falls back to the first, whose SSID is A.
  for (int index : {1, 2, 7, -1, 100}) {
    StationConfig* config = AllocStationConfig();
    BuildStationConfigFromWps(index, config);
    EXPECT_EQ(config->Ssid.Ssid[0], index == 1 ? 'B' : 'A') << index;
    FreeStationConfig(config);
  }
}

}  // namespace

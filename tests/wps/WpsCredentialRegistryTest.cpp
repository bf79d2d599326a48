// The WPS credentials in the driver key's "WscProfile" subkey, and the association check
// through the driver's own OIDs.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "profiles/store/ProfileIniStore.h"
#include "sim/driver/Drivers.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using testsupport::TextValue;

namespace {

// Parent of the per-slot subkeys: the shared values are read directly under it, the credentials
// under "\\Profile0", "\\Profile7" and so on.
const std::string kWscKey = std::string(testsupport::kAdapterDriverKey) + "\\WscProfile";

// Fills one slot and leaves Count alone, so the caller sets Count itself. The text is copied
// without a terminator and its size goes into the length field, so ssid and key must fit the
// slot's fixed arrays.
void SetCredential(int slot, const std::string& ssid, ULONG authType, ULONG encrType, const std::string& key,
                   const BYTE (&mac)[6]) {
  WpsCredential& c = g_WpsCredentials.Credentials[slot];
  // Zeroes the slot first, so no bytes of a longer earlier SSID or key remain behind the new
  // lengths.
  c = {};
  c.SsidLength = static_cast<ULONG>(ssid.size());
  memcpy(c.Ssid, ssid.data(), ssid.size());
  c.AuthType = authType;
  c.EncrType = encrType;
  c.KeyIndex = 1;
  c.KeyLength = static_cast<ULONG>(key.size());
  memcpy(c.Key, key.data(), key.size());
  memcpy(c.MacAddress, mac, 6);
}

const BYTE kHomeMac[6] = {0x00, 0x1F, 0x3A, 0x52, 0x7C, 0x10};

TEST(WpsCredentialRegistry, TheCredentialsGoIntoTheDriverKeyWithTheirSecretsProtected) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    // Cleared after Start, so that only the two credentials set here count, whatever startup left
    // in the table.
    g_WpsCredentials = {};
    g_WpsCredentials.Count = 2;
    SetCredential(0, "Lindqvist-Home", 0x20, 0x08, "amber-lantern-42", kHomeMac);
    SetCredential(1, "Haverford", 0x22, 0x0C, "copper kettle morning", kHomeMac);
    // Differs from kHomeMac in its last three bytes, so the "Bssid" check fails if a credential's
    // own address is written there.
    const BYTE registrar[6] = {0x00, 0x1F, 0x3A, 0x99, 0x3F, 0x2A};
    memcpy(g_WpsBssid, registrar, 6);
    g_nWpsConfigMode = 2;
    g_nWpsBand = 1;
    g_nWpsPinCode = 12345670;
    ASSERT_TRUE(SaveWpsCredentialsToRegistry());

    // Numbers are read back as decimal text, so authType 0x20 below appears as "32", and addresses
    // as twelve upper-case hex digits without separators.
    EXPECT_EQ(TextValue(kWscKey.c_str(), "NumberofProfile"), std::optional<std::string>("2"));
    EXPECT_EQ(TextValue(kWscKey.c_str(), "ConfigMode"), std::optional<std::string>("2"));
    EXPECT_EQ(TextValue(kWscKey.c_str(), "Wireless Mode"), std::optional<std::string>("1"));
    EXPECT_EQ(TextValue(kWscKey.c_str(), "Bssid"), std::optional<std::string>("001F3A993F2A"));
    // A missing value becomes "", which would pass the inequality. The round trip through
    // UnprotectProfileValue is what proves that the PIN was stored.
    const std::string pin = TextValue(kWscKey.c_str(), "PinCode").value_or("");
    EXPECT_NE(pin, "12345670");
    EXPECT_EQ(std::string(UnprotectProfileValue(pin.c_str())), "12345670");

    const std::string first = kWscKey + "\\Profile0";
    EXPECT_EQ(TextValue(first.c_str(), "SSID"), std::optional<std::string>("Lindqvist-Home"));
    EXPECT_EQ(TextValue(first.c_str(), "AuthType"), std::optional<std::string>("32"));
    EXPECT_EQ(TextValue(first.c_str(), "EncryType"), std::optional<std::string>("8"));
    EXPECT_EQ(TextValue(first.c_str(), "KeyIndex"), std::optional<std::string>("1"));
    // Counts the characters of the clear key, 16 for "amber-lantern-42", not those of the
    // protected text.
    EXPECT_EQ(TextValue(first.c_str(), "KeyLength"), std::optional<std::string>("16"));
    EXPECT_EQ(TextValue(first.c_str(), "MacAddress"), std::optional<std::string>("001F3A527C10"));
    const std::string key = TextValue(first.c_str(), "Key").value_or("");
    EXPECT_EQ(key.find("amber"), std::string::npos) << "never in clear";
    EXPECT_EQ(std::string(UnprotectProfileValue(key.c_str())), "amber-lantern-42");
    // Slot 7 lies beyond Count, which is 2, yet it must be written too. An optional holding ""
    // differs from an empty optional, so the SSID value has to exist and be blank.
    const std::string unused = kWscKey + "\\Profile7";
    EXPECT_EQ(TextValue(unused.c_str(), "SSID"), std::optional<std::string>(""));
    EXPECT_EQ(TextValue(unused.c_str(), "KeyLength"), std::optional<std::string>("0"));
    h.Stop();
  });
}

// One state of the adapter, set against a credential that stays the same in every case.
struct LinkCase {
  const char* name;
  std::uint32_t linkState;  // 0 up
  std::string ssid;
  // These use the NDIS 802.11 numbering, not the credential's: authentication 7 is WPA2-PSK and 4
  // WPA-PSK, encryption 6 is AES and 4 TKIP. A credential with 0x20 and 0x08 therefore matches 7
  // and 6.
  std::uint32_t authMode, encryption;
  bool connected;
};

class WpsConnectionByOid : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WpsConnectionByOid, ComparesTheAssociationWithTheCredential) {
  const LinkCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    g_WpsCredentials = {};
    g_WpsCredentials.Count = 1;
    SetCredential(0, "Lindqvist-Home", 0x20, 0x08, "amber-lantern-42", kHomeMac);
    // Selects the slot the check compares with, here the one filled just above.
    g_nWpsCredentialIndex = 0;
    sim::Drivers::get().adapter()->update([&c](sim::AdapterState& s) {
      s.linkState = c.linkState;
      s.station.ssidLength = static_cast<std::uint32_t>(c.ssid.size());
      // The station's SSID array is cleared before the copy, so a shorter name leaves no tail of
      // the previous one.
      s.station.ssid = {};
      std::copy(c.ssid.begin(), c.ssid.end(), s.station.ssid.begin());
      s.station.authenticationMode = c.authMode;
      s.station.encryptionStatus = c.encryption;
    });
    EXPECT_EQ(static_cast<bool>(IsConnectedToWpsCredentialByOid()), c.connected);
    h.Stop();
  });
}

// Each failing row changes one field of the "Associated" row, so a failure points at the
// comparison that broke. "Lindqvist-Home2" begins with all 14 characters of the credential's SSID,
// which catches a comparison that stops at the credential's length.
INSTANTIATE_TEST_SUITE_P(Cases, WpsConnectionByOid,
                         ::testing::Values(LinkCase{"Associated", 0, "Lindqvist-Home", 7, 6, true},
                                           LinkCase{"LinkDown", 1, "Lindqvist-Home", 7, 6, false},
                                           LinkCase{"OtherNetwork", 0, "Lindqvist-Guest", 7, 6, false},
                                           LinkCase{"LongerSsid", 0, "Lindqvist-Home2", 7, 6, false},
                                           LinkCase{"WpaPskInstead", 0, "Lindqvist-Home", 4, 6, false},
                                           LinkCase{"TkipInstead", 0, "Lindqvist-Home", 7, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

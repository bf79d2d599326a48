// The station configuration the controller queues when the current profile is re-applied:
// network fields, WEP and WPA-None key blocks, pre-shared keys, LEAP and 802.1X settings and
// the power fields, each from the keys the profile files keep.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "controller/CoreGlobals.h"
#include "profiles/ApplyCurrentConfig.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/store/ProfileIniStore.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"
#include "tests/support/CaseName.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace applyconfig_test {
namespace {

// The SSID is counted, not terminated, so its length decides where the text ends.
std::string SsidOf(const StationConfig& c) {
  return std::string(reinterpret_cast<const char*>(c.Ssid.Ssid), c.Ssid.SsidLength);
}

std::vector<BYTE> Field(const BYTE* bytes, std::size_t count) { return std::vector<BYTE>(bytes, bytes + count); }

// One row of the table: the keys to store and the checks to run on the copy of the record they
// lead to. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct RecordCase {
  const char* name;
  KeyValues keys;
  std::function<void(const QueuedConfig&)> check;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class QueuedRecord : public ::testing::TestWithParam<RecordCase> {};

// Stores the case's keys, posts one re-apply and copies the queued record at once, without
// advancing the clock, so a case is judged by what was queued and not by whether a connection
// follows. The expectations here hold for every row; the row's own check comes after them.
TEST_P(QueuedRecord, FollowsTheActiveProfileKeys) {
  const RecordCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    WriteConfig(c.keys);
    Reapply(h);
    std::optional<QueuedConfig> queued = ActiveConfig();
    // Must be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(queued.has_value());
    EXPECT_EQ(queued->record.Valid, 1u);
    EXPECT_EQ(queued->record.ConnectThroughNativeWifi, 1u);
    EXPECT_EQ(queued->record.RadioSettingsPresent, 0u) << "the re-apply carries no radio settings";
    EXPECT_TRUE(g_bProfileApplied);
    c.check(*queued);
    h.Stop();
  });
}

// Open authentication with the WEP cipher, one key of each valid length, one that is too short and
// a fourth left out. It serves the first case and is also what ClearedProfile has to clear away.
const KeyValues kWepOpen = {
    {"SSID", "OakHill-Library"}, {"NetworkType", "1"},
    {"AuthMode", "0"},           {"CipherMode", "0"},
    {"WEPKey1", "0102030405"},   {"WEPKey2", "A1B2C3D4E5F60718293A4B5C6D"},
    {"WEPKey3", "7"},            {"WEPKeyUse", "2"},
};

INSTANTIATE_TEST_SUITE_P(
    Profiles, QueuedRecord,
    ::testing::Values(
        RecordCase{"WepKeysBySizeWithTheTransmitBit", kWepOpen,
                   [](const QueuedConfig& q) {
                     EXPECT_EQ(SsidOf(q.record), "OakHill-Library");
                     // In these cases a block is 39 bytes longer than its key: 5 + 39 = 44 here,
                     // 13 + 39 = 52 for the second key, and 32 + 39 = 71 for the WPA-None key
                     // further down.
                     EXPECT_EQ(q.record.WepKeySize[0], 44u);
                     EXPECT_EQ(q.record.WepKeySize[1], 52u);
                     EXPECT_EQ(q.record.WepKeySize[2], 0u) << "one digit is no key";
                     EXPECT_EQ(q.record.WepKeySize[3], 0u) << "no stored key";
                     const KeyBlockHeader first = HeaderOf(q.wep[0]);
                     EXPECT_EQ(first.length, 44u);
                     // Key 1 has index 0 and no high bit, because WEPKeyUse names key 2.
                     EXPECT_EQ(first.keyIndex, 0u);
                     EXPECT_EQ(first.keyLength, 5u);
                     EXPECT_TRUE(first.broadcastBssid);
                     EXPECT_TRUE(first.zeroUpToKey);
                     EXPECT_EQ(KeyOf(q.wep[0]), Bytes("0102030405"));
                     const KeyBlockHeader second = HeaderOf(q.wep[1]);
                     EXPECT_EQ(second.length, 52u);
                     // WEPKeyUse counts from 1 and the block from 0, so the value 2 gives index 1,
                     // with the high bit marking the transmit key: 0x80000000 | 1.
                     EXPECT_EQ(second.keyIndex, 0x80000001u);
                     EXPECT_EQ(second.keyLength, 13u);
                     EXPECT_TRUE(second.broadcastBssid);
                     EXPECT_TRUE(second.zeroUpToKey);
                     // The key was stored in capitals; both spellings stand for the same 13 bytes.
                     EXPECT_EQ(KeyOf(q.wep[1]), Bytes("a1b2c3d4e5f60718293a4b5c6d"));
                   }},
        RecordCase{"SharedKeyLengthsFollowTheTextLength",
                   {{"SSID", "Workshop-WEP"}, {"NetworkType", "1"}, {"AuthMode", "1"}, {"CipherMode", "4"},
                    {"WEPKey1", "B3A41C77E2F"}, {"WEPKey2", "0102030405AB"}, {"WEPKey3", "01020304zz"},
                    {"WEPKeyUse", "1"}},
                   [](const QueuedConfig& q) {
                     // Shared authentication takes its keys whatever the cipher says.
                     // Eleven digits are a damaged key, not a 40-bit one: half a digit pair
                     // would be dropped and another key sent.
                     EXPECT_TRUE(q.wep[0].empty()) << "eleven digits make no key";
                     // Ten characters would be the right length for a 5-byte key, so it is the
                     // content that rules this one out.
                     EXPECT_TRUE(q.wep[2].empty()) << "a key with letters that are no digits";
                     // Twelve digits hold only six bytes, yet the block declares the full 13. An
                     // ASSERT, since a missing block would make the iterators below run past its
                     // end.
                     ASSERT_EQ(HeaderOf(q.wep[1]).keyLength, 13u) << "twelve digits make a 104-bit key";
                     EXPECT_EQ(HeaderOf(q.wep[1]).length, 52u);
                     // Only the six bytes that were given are compared, at offsets 32 to 37; the
                     // seven that fill the key up are left unchecked.
                     EXPECT_EQ(std::vector<BYTE>(q.wep[1].begin() + 32, q.wep[1].begin() + 38), Bytes("0102030405ab"));
                   }},
        RecordCase{"LeapTakesNoWepKeysAndKeepsItsCredentials",
                   {{"SSID", "Meridian-Legacy"}, {"NetworkType", "1"}, {"AuthMode", "1"}, {"CipherMode", "0"},
                    {"WEPKey1", "0102030405"}, {"LeapEnabled", "1"}, {"LeapUserName", "m.okafor"},
                    {"LeapPassword", "Quartz!Harbor7"}, {"Use8021X", "1"}},
                   [](const QueuedConfig& q) {
                     // Shared authentication takes WEP keys in the case above; with LEAP enabled
                     // the same kind of key must stay out.
                     EXPECT_EQ(q.record.WepKeySize[0], 0u);
                     EXPECT_EQ(q.record.LeapEnabled, 1);
                     EXPECT_STREQ(q.record.LeapUser, "m.okafor");
                     EXPECT_STREQ(q.record.LeapPassword, "Quartz!Harbor7") << "unprotected for the record";
                     // The expected length is a fixed 127 and not that of the text: "m.okafor" has
                     // 8 characters. The password's length below follows the same rule.
                     EXPECT_EQ(q.record.LeapUserLength, 127u);
                     EXPECT_EQ(q.record.LeapPasswordLength, 127u);
                     // The profile stores Use8021X as 1, so the 0 shows that LEAP overrides the
                     // stored switch.
                     EXPECT_EQ(q.record.Use8021X, 0u) << "LEAP is not 802.1X to the service";
                   }},
        RecordCase{"PreSharedKeyIsThePassphraseText",
                   {{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"}, {"AuthMode", "7"}, {"CipherMode", "6"},
                    {"WPAPSK", "amber-lantern-42"}, {"WEPKey1", "0102030405"}},
                   [](const QueuedConfig& q) {
                     // Psk holds the 16 characters as typed, not a derived key, and is read by its
                     // length.
                     EXPECT_EQ(q.record.PskLength, 16u);
                     EXPECT_EQ(std::string(reinterpret_cast<const char*>(q.record.Psk), 16), "amber-lantern-42");
                     // WEPKey1 is stored in this profile on purpose, to show that the
                     // authentication mode decides and not the presence of a key.
                     EXPECT_EQ(q.record.WepKeySize[0], 0u) << "no WEP keys for a WPA2-PSK profile";
                     EXPECT_EQ(q.record.Encryption, 6u);
                   }},
        RecordCase{"WpaNoneKeyFromAPassphraseAndTheSsid",
                   {{"SSID", "IEEE"}, {"NetworkType", "0"}, {"AuthMode", "5"}, {"CipherMode", "4"},
                    {"WPAPSK", "password"}, {"Channel", "11"}},
                   [](const QueuedConfig& q) {
                     // The IEEE 802.11i passphrase-to-PSK test vector.
                     EXPECT_EQ(q.record.WpaNoneKeySize, 71u);
                     const KeyBlockHeader header = HeaderOf(q.wpaNone);
                     EXPECT_EQ(header.length, 71u);
                     // The high bit with index 0: the only key is also the transmit key.
                     EXPECT_EQ(header.keyIndex, 0x80000000u);
                     EXPECT_EQ(header.keyLength, 32u);
                     EXPECT_TRUE(header.broadcastBssid);
                     EXPECT_TRUE(header.zeroUpToKey);
                     // The SSID is the salt of the derivation, so changing either the SSID or the
                     // passphrase of this case changes the bytes expected here.
                     EXPECT_EQ(KeyOf(q.wpaNone),
                               Bytes("f42c6fc52df0ebef9ebb4b90b38a5f902e83fe1b135a70e23aed762e9710a12e"));
                     // In this mode the key travels in the block alone, and the pre-shared key
                     // field stays empty.
                     EXPECT_EQ(q.record.PskLength, 0u);
                     // Channel 11 lies at 2407 + 5 * 11 = 2462 MHz, given here in kHz.
                     EXPECT_EQ(q.record.AdhocFrequencyKHz, 2462000u);
                   }},
        RecordCase{"WpaNoneKeyFromSixtyFourHexDigits",
                   {{"SSID", "LAN-Party"}, {"NetworkType", "0"}, {"AuthMode", "5"}, {"CipherMode", "4"},
                    {"WPAPSK", "6A1F0E3B9C4D2A7E5F80B1C2D3E4F5061728394A5B6C7D8E9F00112233445566"}},
                   [](const QueuedConfig& q) {
                     // Sixty-four hex digits are the 32-byte key itself, so neither a derivation
                     // nor the SSID plays a part.
                     EXPECT_EQ(KeyOf(q.wpaNone),
                               Bytes("6a1f0e3b9c4d2a7e5f80b1c2d3e4f5061728394a5b6c7d8e9f00112233445566"));
                   }},
        RecordCase{"NetworkWordsAndTheirCorrections",
                   {{"SSID", "Bramble Cafe"}, {"NetworkType", "1"}, {"PreambleType", "1"}, {"UseRts", "1"},
                    {"RtsThresh", "500"}, {"UseFrag", "0"}, {"FragThresh", "1000"}, {"AuthMode", "9"},
                    {"CipherMode", "1"}, {"TXPower", "3"}, {"PSMode", "1"}, {"ACPowerCam", "1"}},
                   [](const QueuedConfig& q) {
                     EXPECT_EQ(q.record.InfrastructureMode, 1u);
                     EXPECT_EQ(q.record.Preamble, 2u) << "1 is taken as automatic";
                     EXPECT_EQ(q.record.RtsThreshold, 500u);
                     // The stored 1000 must not come through while UseFrag is 0. The value for
                     // switched off is 0 here, unlike the RTS threshold, which goes to 2347 in the
                     // next case.
                     EXPECT_EQ(q.record.FragThreshold, 0u) << "fragmentation is off";
                     EXPECT_EQ(q.record.AuthMode, 0u) << "an unknown mode is open";
                     EXPECT_EQ(q.record.Encryption, 1u);
                     EXPECT_EQ(q.record.TxPower, 3u);
                     EXPECT_EQ(q.record.PowerMode, 2u) << "1 is taken as power save";
                     // The default machine's driver is version 0x501, which knows the switch.
                     EXPECT_EQ(q.record.AcPowerCam, 1u);
                     EXPECT_EQ(q.record.UseBssid, 0u);
                   }},
        RecordCase{"UnusedThresholdsAndAnUnknownPowerMode",
                   {{"SSID", "Bramble Cafe"}, {"NetworkType", "1"}, {"UseRts", "0"}, {"RtsThresh", "500"},
                    {"UseFrag", "1"}, {"FragThresh", "800"}, {"AuthMode", "0"}, {"CipherMode", "1"},
                    {"PSMode", "5"}},
                   [](const QueuedConfig& q) {
                     // The stored 500 is ignored because UseRts is 0; 2347 stands for no RTS.
                     EXPECT_EQ(q.record.RtsThreshold, 2347u);
                     EXPECT_EQ(q.record.FragThreshold, 800u);
                     // The stored 5 is no known mode and falls back to 0, where the case above
                     // turns 1 into 2.
                     EXPECT_EQ(q.record.PowerMode, 0u);
                   }},
        RecordCase{"AdhocTakesTheChannelAndNoPowerSettings",
                   {{"SSID", "LAN-Party"}, {"NetworkType", "0"}, {"AuthMode", "0"}, {"CipherMode", "1"},
                    {"Channel", "99"}, {"PSMode", "2"}, {"ACPowerCam", "1"}},
                   [](const QueuedConfig& q) {
                     EXPECT_EQ(q.record.InfrastructureMode, 0u);
                     // An unknown channel gives 0 rather than a computed frequency; compare
                     // channel 11 in the WPA-None case, which gives 2462000.
                     EXPECT_EQ(q.record.AdhocFrequencyKHz, 0u) << "no channel 99 in the table";
                     // PSMode 2 and ACPowerCam 1 are both stored, so these two zeros come from the
                     // ad hoc network type.
                     EXPECT_EQ(q.record.PowerMode, 0u);
                     EXPECT_EQ(q.record.AcPowerCam, 0u);
                   }},
        RecordCase{"Wpa2TurnsOn8021XWithTheStoredSettings",
                   {{"SSID", "Meridian-Corp"}, {"NetworkType", "1"}, {"AuthMode", "6"}, {"CipherMode", "6"},
                    {"Use8021X", "0"}, {"AuthenProtocol", "0"}, {"TunnelProtocol", "26"}, {"ID", "m.okafor"},
                    {"Password", "Quartz!Harbor7"}, {"PasswordMode", "1"}, {"UseServerCert", "1"},
                    {"ServerCertLen", "20"}, {"ServerCertData", "3f2a9c0d5e7b18c4a6f1e2d3c4b5a69788796a5b"},
                    {"ServerName", "radius.meridian.example"}, {"NameRule", "1"}, {"UseClientCert", "0"},
                    {"ClientCertLen", "20"}, {"ClientCertData", "00112233445566778899aabbccddeeff00112233"}},
                   [](const QueuedConfig& q) {
                     // The profile says Use8021X 0, but authentication mode 6 turns it on
                     // regardless.
                     EXPECT_EQ(q.record.Use8021X, 1u);
                     EXPECT_EQ(q.record.EapMethod, 0u);
                     // TunnelProtocol lands in one of two fields depending on AuthenProtocol: with
                     // 0 it is InnerMethod, as here, and with 2 it is TtlsInner, as in the last
                     // case. The field not in use stays 0.
                     EXPECT_EQ(q.record.InnerMethod, 26u);
                     EXPECT_EQ(q.record.TtlsInner, 0u);
                     EXPECT_STREQ(q.record.Identity, "m.okafor");
                     EXPECT_STREQ(q.record.Password, "Quartz!Harbor7");
                     EXPECT_EQ(q.record.PasswordMode, 1u);
                     EXPECT_EQ(q.record.ServerCertHashLength, 20u);
                     // The forty stored digits make exactly the 20 bytes that ServerCertLen
                     // announces.
                     EXPECT_EQ(Field(q.record.ServerCertHash, 20), Bytes("3f2a9c0d5e7b18c4a6f1e2d3c4b5a69788796a5b"));
                     EXPECT_STREQ(q.record.ServerName, "radius.meridian.example");
                     EXPECT_EQ(q.record.NameRule, 1u);
                     // A length of 20 and matching data are stored, so only UseClientCert 0 can
                     // keep the hash out.
                     EXPECT_EQ(q.record.ClientCertHashLength, 0u) << "no client certificate in use";
                   }},
        RecordCase{"LeapKeepsTheEapSettingsOut",
                   {{"SSID", "Meridian-Corp"}, {"NetworkType", "1"}, {"AuthMode", "6"}, {"CipherMode", "6"},
                    {"LeapEnabled", "1"}, {"AuthenProtocol", "3"}, {"ID", "m.okafor"}},
                   [](const QueuedConfig& q) {
                     // Mode 6 alone would turn 802.1X on, as two cases above; LeapEnabled takes
                     // precedence over it.
                     EXPECT_EQ(q.record.Use8021X, 0u);
                     EXPECT_EQ(q.record.EapMethod, 0u);
                     // The empty identity shows that the stored ID was not copied. EapMethod 0 is
                     // a weaker sign, since 0 is also a method a profile can store.
                     EXPECT_STREQ(q.record.Identity, "");
                   }},
        RecordCase{"TtlsInnerMethodAndACertificateLengthHeldToItsDigits",
                   {{"SSID", "Meridian-Corp"}, {"NetworkType", "1"}, {"AuthMode", "0"}, {"CipherMode", "0"},
                    {"Use8021X", "1"}, {"AuthenProtocol", "2"}, {"TunnelProtocol", "3"}, {"UseClientCert", "1"},
                    {"ClientCertLen", "150"}, {"ClientCertData", "00112233445566778899"}},
                   [](const QueuedConfig& q) {
                     // Here the stored switch does the work, as open authentication does not bring
                     // 802.1X with it.
                     EXPECT_EQ(q.record.Use8021X, 1u);
                     EXPECT_EQ(q.record.EapMethod, 2u);
                     EXPECT_EQ(q.record.TtlsInner, 3u);
                     EXPECT_EQ(q.record.InnerMethod, 0u);
                     // ClientCertLen claims 150, but twenty digits make ten bytes, and the smaller
                     // number wins. Otherwise the record would announce bytes that were never
                     // stored.
                     EXPECT_EQ(q.record.ClientCertHashLength, 10u) << "only ten bytes are stored";
                     EXPECT_EQ(Field(q.record.ClientCertHash, 10), Bytes("00112233445566778899"));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Fills the section with a WEP profile, clears it through the dialog's static method, and checks
// both the stored profile name and the record the next re-apply queues.
TEST(ClearedProfile, DescribesAnOpenInfrastructureNetworkWithoutSsid) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    WriteConfig(kWepOpen);
    // Overrides the NetworkType 1 of kWepOpen with 0, so that the infrastructure mode expected
    // below can only come from the clearing. TXPower is added as a key the clearing should leave
    // alone.
    WriteConfig({{"CurProfile", "Library"}, {"NetworkType", "0"}, {"TXPower", "4"}});
    CPageProfileDlg::ClearCurrentProfile();
    char current[64] = {};
    ReadProfileIni(g_strNetCfgInstanceId, kProfileFileStation, "Config", "CurProfile", current, sizeof current);
    EXPECT_STREQ(current, "");

    // The record is built from the files, so the clearing shows in it only after another re-apply.
    Reapply(h);
    std::optional<QueuedConfig> queued = ActiveConfig();
    ASSERT_TRUE(queued.has_value());
    EXPECT_EQ(queued->record.Ssid.SsidLength, 0u);
    EXPECT_EQ(queued->record.InfrastructureMode, 1u);
    EXPECT_EQ(queued->record.AuthMode, 0u);
    // kWepOpen stored cipher 0, so the 1 was written by the clearing.
    EXPECT_EQ(queued->record.Encryption, 1u);
    // The same profile gave a 44-byte block in the first case of the table, before its cipher was
    // changed.
    EXPECT_EQ(queued->record.WepKeySize[0], 0u) << "no WEP without the WEP cipher";
    EXPECT_EQ(queued->record.TxPower, 4u) << "keys it does not name keep their values";
    h.Stop();
  });
}

}  // namespace
}  // namespace applyconfig_test

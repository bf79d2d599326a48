// When the stored WPS credentials are the current configuration ("WSC" = 1) the apply starts
// the controller's credential cycle instead of building the profile, and still queues the
// record with its radio part only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controller/ControllerIds.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "profiles/ApplyCurrentConfig.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace applyconfig_test {
namespace {

// A complete profile, so that the empty SSID checked in the first test shows the profile was
// skipped rather than missing.
const KeyValues kProfile = {{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"}, {"AuthMode", "7"},
                            {"CipherMode", "6"}, {"WPAPSK", "amber-lantern-42"}};

// With a count of zero the apply still reads the common WPS values and marks WPS as running, but
// it has no credential to connect with and so starts no verify timer.
TEST(WpsCurrent, WithoutCredentialsQueuesTheRadioPartOnly) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    WriteConfig(kProfile);
    WriteConfig({{"WSC", "1"}});
    WriteWps("Common", {{"NumberofProfile", "0"}, {"ConfigMode", "2"}, {"Wireless Mode", "1"},
                        {"PinCode", "12345670"}});
    // Cleared just before the apply, so the TRUE expected below can only have been set after this
    // point.
    g_bWpsRunning = FALSE;
    Reapply(h);

    EXPECT_TRUE(g_bWscActive);
    EXPECT_TRUE(g_bWpsRunning);
    EXPECT_FALSE(g_bProfileApplied);
    EXPECT_EQ(g_nWpsConfigMode, 2);
    EXPECT_EQ(g_nWpsBand, 1);
    EXPECT_EQ(g_nWpsPinCode, 12345670u) << "the PIN is unprotected";
    EXPECT_EQ(g_WpsCredentials.Count, 0u);
    EXPECT_FALSE(ControllerTimer(h, IDT_WPS_VERIFY).has_value()) << "nothing to verify";
    std::optional<QueuedConfig> queued = ActiveConfig();
    // Even in this state a record must be queued; the checks below read its fields, so its absence
    // ends the test here.
    ASSERT_TRUE(queued.has_value());
    EXPECT_EQ(queued->record.Valid, 0u);
    EXPECT_EQ(queued->record.Ssid.SsidLength, 0u) << "the profile is not built";
    EXPECT_EQ(queued->record.ConnectThroughNativeWifi, 0u);
    h.Stop();
  });
}

// Covers the loading of the credential table, with its limits on count and key length, and then
// the connection made from its first entry.
TEST(WpsCurrent, CredentialsAreLoadedAndTheFirstOneConnects) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    // Set up before the apply so that it is in place when the connection is made; it is asked for
    // the SSID at the end.
    ServiceWatch service;
    // The profile names another network: with "WSC" set it is not what connects.
    WriteConfig({{"SSID", "Bramble Cafe"}, {"NetworkType", "1"}, {"AuthMode", "0"}, {"CipherMode", "1"},
                 {"WSC", "1"}});
    // A count above the table's eight is taken as eight.
    WriteWps("Common", {{"NumberofProfile", "12"}});
    // KeyLength 16 is the exact length of this key, so the whole key must come back. The address
    // is twelve hex digits, which the load turns into six bytes.
    WriteWps("Profile0", {{"SSID", "Lindqvist-Home"}, {"AuthType", "32"}, {"EncryType", "8"},
                          {"KeyIndex", "1"}, {"KeyLength", "16"}, {"Key", "amber-lantern-42"},
                          {"MacAddress", "001F3A527C10"}});
    // The next two entries share one 21-character key and differ in KeyLength: 6 cuts it to
    // "copper", while 99 is lowered to 64 and leaves the key whole.
    WriteWps("Profile1", {{"SSID", "Haverford"}, {"KeyLength", "6"}, {"Key", "copper kettle morning"}});
    WriteWps("Profile2", {{"SSID", "Haverford"}, {"KeyLength", "99"}, {"Key", "copper kettle morning"}});
    Reapply(h);

    EXPECT_FALSE(g_bProfileApplied);
    // The stored 12 becomes 8 although just three profile sections were written, so the count is
    // not a measure of how many entries were filled.
    EXPECT_EQ(g_WpsCredentials.Count, 8u);
    const WpsCredential& first = g_WpsCredentials.Credentials[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.Ssid), first.SsidLength), "Lindqvist-Home");
    EXPECT_EQ(first.AuthType, 32u);
    EXPECT_EQ(first.EncrType, 8u);
    EXPECT_EQ(first.KeyIndex, 1u);
    EXPECT_EQ(first.KeyLength, 16u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.Key), 16), "amber-lantern-42") << "unprotected";
    const BYTE mac[6] = {0x00, 0x1F, 0x3A, 0x52, 0x7C, 0x10};
    EXPECT_EQ(std::memcmp(first.MacAddress, mac, 6), 0);
    const WpsCredential& second = g_WpsCredentials.Credentials[1];
    // Seven bytes are compared, one more than KeyLength, to show that a zero follows the cut key.
    // The expected string needs its explicit length, or it would end at that zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second.Key), 7), std::string("copper\0", 7))
        << "only KeyLength characters of the key";
    const WpsCredential& third = g_WpsCredentials.Credentials[2];
    EXPECT_EQ(third.KeyLength, 64u) << "a key length is held to the key field";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(third.Key)), "copper kettle morning");
    // The running verify timer is what sets this apart from the empty table, where no such timer
    // exists.
    EXPECT_EQ(ControllerTimer(h, IDT_WPS_VERIFY), std::optional<UINT>(kWpsVerifyMs));

    // The record queued behind the credential's carries no connection of its own.
    std::optional<QueuedConfig> queued = ActiveConfig();
    // This record is the one from the apply itself: it must not ask for a connection, or it would
    // compete with the credential's.
    ASSERT_TRUE(queued.has_value());
    EXPECT_EQ(queued->record.ConnectThroughNativeWifi, 0u);
    // The connection needs program time to go through. The SSID is then the credential's, not the
    // "Bramble Cafe" of the stored profile.
    h.Advance(2000);
    EXPECT_EQ(service.ConnectedSsid(), std::optional<std::string>("Lindqvist-Home"));
    h.Stop();
  });
}

}  // namespace
}  // namespace applyconfig_test

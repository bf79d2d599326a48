// From the profile to the connection: a queued configuration for a WPA2-PSK network of the
// default machine ends connected when its passphrase is right; a wrong one fails at the
// service and stays failed (the attempt is not re-applied); a WlanConnect the service refuses
// reaches the controller as a connect failure and is re-applied once, 3 s later; a profile
// no valid document can be made of is not handed over, so it is not retried either.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "controller/ControllerIds.h"
#include "sim/core/Clock.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace applyconfig_test {
namespace {

KeyValues HomeProfile(const std::string& passphrase) {
  return {{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"}, {"AuthMode", "7"},
          {"CipherMode", "6"},        {"WPAPSK", passphrase}};
}

TEST(ConnectFromProfile, TheRightPassphraseEndsConnected) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    ServiceWatch service;
    EXPECT_FALSE(service.ConnectedSsid().has_value());
    WriteConfig(HomeProfile("amber-lantern-42"));
    Reapply(h);
    h.Advance(2000);
    EXPECT_EQ(service.ConnectedSsid(), std::optional<std::string>("Lindqvist-Home"));
    EXPECT_TRUE(service.Times(wlan_notification_acm_connection_attempt_fail).empty());
    EXPECT_FALSE(ControllerTimer(h, IDT_REAPPLY).has_value());
    h.Advance(10000);
    EXPECT_EQ(service.Times(wlan_notification_acm_connection_start).size(), 1u) << "connected once, for good";
    h.Stop();
  });
}

TEST(ConnectFromProfile, AWrongPassphraseEndsInTheAttemptFailAndIsNotReapplied) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    ServiceWatch service;
    WriteConfig(HomeProfile("amber-lantern-41"));
    Reapply(h);
    for (int step = 0; step < 50 && service.Times(wlan_notification_acm_connection_attempt_fail).empty(); ++step) {
      h.Advance(100);
    }
    ASSERT_EQ(service.Times(wlan_notification_acm_connection_attempt_fail).size(), 1u);
    EXPECT_FALSE(service.ConnectedSsid().has_value());
    EXPECT_FALSE(ControllerTimer(h, IDT_REAPPLY).has_value());
    h.Advance(10000);
    EXPECT_EQ(service.Times(wlan_notification_acm_connection_start).size(), 1u) << "tried once, not every 3 s";
    EXPECT_EQ(service.Times(wlan_notification_acm_connection_attempt_fail).size(), 1u);
    h.Stop();
  });
}

TEST(ConnectFromProfile, AConnectTheServiceRefusesIsReappliedOnceThreeSecondsLater) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    ServiceWatch service;
    // With the radio off the service refuses WlanConnect itself.
    ASSERT_EQ(service.SetSoftwareRadio(false), 0u);
    h.Advance(500);
    WriteConfig(HomeProfile("amber-lantern-42"));
    Reapply(h);
    for (int step = 0; step < 50 && !ControllerTimer(h, IDT_REAPPLY); ++step) h.Advance(100);
    ASSERT_EQ(ControllerTimer(h, IDT_REAPPLY), std::optional<UINT>(kReapplyMs));
    const sim::Millis failedAt = sim::Clock::get().tick();
    EXPECT_TRUE(service.Times(wlan_notification_acm_connection_start).empty());

    // The service would connect the stored auto-mode profile by itself as the radio comes
    // back; without it, only the program's own re-apply connects.
    for (const std::wstring& name : service.ProfileNames()) {
      ASSERT_EQ(service.DeleteProfile(name), 0u);
    }
    ASSERT_EQ(service.SetSoftwareRadio(true), 0u);
    h.Advance(2800);  // the timer was armed within the last 100 ms
    EXPECT_TRUE(service.Times(wlan_notification_acm_connection_start).empty()) << "not before 3 s";
    h.Advance(2000);
    const std::vector<sim::Millis> starts = service.Times(wlan_notification_acm_connection_start);
    ASSERT_EQ(starts.size(), 1u) << "the profile was applied again";
    EXPECT_GE(starts[0] - failedAt, 3000);
    EXPECT_EQ(service.ConnectedSsid(), std::optional<std::string>("Lindqvist-Home"));
    EXPECT_FALSE(ControllerTimer(h, IDT_REAPPLY).has_value());
    h.Advance(10000);
    EXPECT_EQ(service.Times(wlan_notification_acm_connection_start).size(), 1u) << "re-applied once";
    h.Stop();
  });
}

struct InvalidCase {
  const char* name;
  KeyValues keys;
};
void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

class InvalidDocument : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidDocument, IsNeitherHandedOverNorRetried) {
  const InvalidCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    ServiceWatch service;
    WriteConfig(c.keys);
    Reapply(h);
    h.Advance(10000);
    EXPECT_TRUE(service.Times(wlan_notification_acm_connection_start).empty());
    EXPECT_FALSE(ControllerTimer(h, IDT_REAPPLY).has_value()) << "no re-apply every 3 s for ever";
    const std::vector<std::wstring> names = service.ProfileNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), L"Meridian-Corp") +
                  std::count(names.begin(), names.end(), L"Lindqvist-Home"),
              0);
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, InvalidDocument,
    ::testing::Values(InvalidCase{"PreSharedKeyWithoutKey", HomeProfile("")},
                      InvalidCase{"EapMethodWithoutConfiguration",
                                  {{"SSID", "Meridian-Corp"}, {"NetworkType", "1"}, {"AuthMode", "6"},
                                   {"CipherMode", "6"}, {"AuthenProtocol", "2"}, {"TunnelProtocol", "3"},
                                   {"ID", "m.okafor"}, {"Password", "Quartz!Harbor7"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace applyconfig_test

// Connecting through the Native Wifi manager: profiles stored, connects issued, failures
// reported the right way.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controller/ControllerIds.h"
#include "controller/StationConfig.h"
#include "nativewifi/CDot11Oid.h"
#include "nativewifi/CNativeWifi.h"
#include "nativewifi/CWlanConnector.h"
#include "nativewifi/CWlanProfileStore.h"
#include "driver/DriverTransport.h"
#include "sim/driver/Drivers.h"
#include "sim/wlan/GuidText.h"
#include "sim/wlanprofiles/ProfileStore.h"
#include "controller/CHideDlg.h"
#include "tests/nativewifi/NativeWifiMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

namespace nativewifi_test {
namespace {

// Zeroes the whole structure first, so fields not set here stay 0 and tests change just what they
// need. The SSID and passphrase are copied without a terminator, their lengths are stored beside
// them, and both must fit their arrays.
StationConfig Wpa2Psk(const std::string& ssid, const std::string& passphrase) {
  StationConfig c{};
  c.Ssid.SsidLength = static_cast<ULONG>(ssid.size());
  std::memcpy(c.Ssid.Ssid, ssid.data(), ssid.size());
  c.InfrastructureMode = 1;
  c.AuthMode = kAuthWpa2Psk;
  c.Encryption = kEncryptionAes;
  std::memcpy(c.Psk, passphrase.data(), passphrase.size());
  c.PskLength = static_cast<ULONG>(passphrase.size());
  c.RtsThreshold = 2347;
  c.ConnectThroughNativeWifi = 1;
  return c;
}

// Works on a list already taken from the window. Posted() removes what it returns, so a test that
// checks several messages must keep one list and count in that.
int Count(const std::vector<UINT>& posted, UINT message) {
  return static_cast<int>(std::count(posted.begin(), posted.end(), message));
}

// Lists the stored profiles as name and flags, in the order the service gives them. A failed query
// also yields an empty list.
std::vector<std::pair<std::wstring, DWORD>> Profiles(CNativeWifi& nw) {
  std::vector<std::pair<std::wstring, DWORD>> out;
  PWLAN_PROFILE_INFO_LIST list = NULL;
  if (WlanGetProfileList(nw.ClientHandle(), &nw.Interface().InterfaceGuid, NULL, &list) != 0) return out;
  for (DWORD i = 0; i < list->dwNumberOfItems; ++i) {
    out.emplace_back(list->ProfileInfo[i].strProfileName, list->ProfileInfo[i].dwFlags);
  }
  // The list belongs to the Wlan API and must go back through its own free function; the names
  // were copied into strings before this.
  WlanFreeMemory(list);
  return out;
}

class ConnectorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(nw.Init(kAdapterName, m.window(), 1), 0u);
    nw.Scan();
    // The scan finishes on the virtual clock, so time has to be moved on before its results and
    // messages exist.
    m.Advance(2000);
    // Drops the messages of the setup scan, so each test counts only what it causes itself.
    m.Posted();
  }
  // Declared before nw so that it is destroyed after it: nw still has its window, clock and
  // machine root while it shuts down.
  NativeWifiMachine m;
  CNativeWifi nw;
};

TEST_F(ConnectorTest, RightPassphraseConnects) {
  StationConfig c = Wpa2Psk("Lindqvist-Home", "amber-lantern-42");
  // A result of 0 means just that the connect was accepted. The outcome comes later as a message,
  // once the clock has advanced.
  EXPECT_EQ(nw.ConnectProfile(FALSE, &c, FALSE), 0u);
  m.Advance(3000);
  const auto posted = m.Posted();
  EXPECT_EQ(Count(posted, WMU_WLAN_CONNECTION_COMPLETE), 1);
  EXPECT_EQ(Count(posted, WMU_CONNECT_FAILED), 0);
  BOOL connected = FALSE;
  EXPECT_TRUE(nw.IsConnected(&connected));
  EXPECT_TRUE(connected);
  NDIS_802_11_SSID ssid;
  EXPECT_TRUE(nw.GetCurrentSsid(&ssid));
  // An SSID is counted, not terminated, so the string is built from its length.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ssid.Ssid), ssid.SsidLength), "Lindqvist-Home");
  const auto profiles = Profiles(nw);
  ASSERT_FALSE(profiles.empty());
  EXPECT_EQ(profiles[0].first, L"Lindqvist-Home");  // stored on top of the list
  EXPECT_EQ(profiles[0].second, 0u);                // scope 1: for all users
}

TEST_F(ConnectorTest, WrongPassphraseEndsInTheAttemptFailOnly) {
  StationConfig c = Wpa2Psk("Lindqvist-Home", "not-the-passphrase");
  EXPECT_EQ(nw.ConnectProfile(FALSE, &c, FALSE), 0u);
  m.Advance(3000);
  const auto posted = m.Posted();
  EXPECT_EQ(Count(posted, WMU_WLAN_CONNECTION_ATTEMPT_FAIL), 1);
  EXPECT_EQ(Count(posted, WMU_CONNECT_FAILED), 0) << "the service took the connect";
  // Starts at the opposite of the expected value, so FALSE must come from the call. The return
  // value tells whether the query worked, the parameter what it found.
  BOOL connected = TRUE;
  EXPECT_TRUE(nw.IsConnected(&connected));
  EXPECT_FALSE(connected);
}

TEST_F(ConnectorTest, RefusedConnectPostsExactlyOneConnectFailed) {
  // With the radio off the connect is refused at once, so ConnectProfile itself returns an error,
  // unlike with a wrong passphrase. The messages of the switch are drained before counting starts.
  ASSERT_EQ(nw.SetRadio(FALSE), 0u);
  m.Advance(500);
  m.Posted();
  StationConfig c = Wpa2Psk("Lindqvist-Home", "amber-lantern-42");
  EXPECT_NE(nw.ConnectProfile(FALSE, &c, FALSE), 0u);
  m.Advance(3000);
  EXPECT_EQ(Count(m.Posted(), WMU_CONNECT_FAILED), 1);
  // Both values start inverted. SetRadio changes the software switch, and the hardware switch must
  // still read as on.
  BOOL software = TRUE, hardware = FALSE;
  EXPECT_TRUE(nw.GetRadioState(&software, &hardware));
  EXPECT_FALSE(software);
  EXPECT_TRUE(hardware);
}

TEST_F(ConnectorTest, ProfileTheServiceCannotTakeIsReportedNotRetried) {
  StationConfig c = Wpa2Psk("Meridian-Corp", "");
  c.AuthMode = kAuthWpa2;
  c.Use8021X = 1;
  c.EapMethod = 2;  // TTLS: no EAP configuration is written for it
  EXPECT_EQ(nw.ConnectProfile(FALSE, &c, FALSE), static_cast<DWORD>(ERROR_BAD_PROFILE));
  StationConfig shortKey = Wpa2Psk("Lindqvist-Home", "short");  // a passphrase needs 8 characters
  EXPECT_EQ(nw.ConnectProfile(FALSE, &shortKey, FALSE), static_cast<DWORD>(ERROR_BAD_PROFILE));
  // Ten seconds give a retry time to show itself. Neither a message nor a stored profile may
  // appear, so these errors reach the caller through the return value alone.
  m.Advance(10000);
  EXPECT_TRUE(m.Posted().empty());
  EXPECT_TRUE(Profiles(nw).empty());
}

TEST_F(ConnectorTest, ConnectionByBssidUsesDiscoveryAndStoresNothing) {
  // Filled in by hand because the helper would set WPA2-PSK; this network is open and is picked by
  // its BSSID.
  StationConfig c{};
  const std::string ssid = "Bramble Cafe";
  c.Ssid.SsidLength = static_cast<ULONG>(ssid.size());
  std::memcpy(c.Ssid.Ssid, ssid.data(), ssid.size());
  c.InfrastructureMode = 1;
  c.Encryption = kEncryptionDisabled;
  c.UseBssid = 1;
  const BYTE bssid[6] = {0x00, 0x13, 0x10, 0x9E, 0x4F, 0x77};
  std::memcpy(c.Bssid, bssid, 6);
  EXPECT_EQ(nw.ConnectProfile(FALSE, &c, FALSE), 0u);
  m.Advance(3000);
  EXPECT_TRUE(Profiles(nw).empty());
  BYTE current[6];
  EXPECT_TRUE(nw.GetCurrentBssid(current));
  EXPECT_EQ(std::memcmp(current, bssid, 6), 0);
  // Starts at -1, which is no connection mode, so the value compared below must have been written
  // by the call.
  int mode = -1;
  EXPECT_EQ(nw.GetConnectionMode(&mode), 0u);
  EXPECT_EQ(mode, wlan_connection_mode_discovery_unsecure);
}

TEST(ConnectorScopeTest, ScopeDecidesAllUserOrPerUserProfiles) {
  for (int scope : {1, 0}) {
    // A new machine for each scope, so a profile stored for all users in the first round cannot
    // turn up in the per-user round.
    NativeWifiMachine m;
    CNativeWifi nw;
    ASSERT_EQ(nw.Init(kAdapterName, m.window(), scope), 0u);
    StationConfig c = Wpa2Psk("Lindqvist-Home", "amber-lantern-42");
    // The clock is not advanced afterwards: the profile must already be stored when the call
    // returns, whatever becomes of the connection.
    nw.ConnectProfile(FALSE, &c, FALSE);
    const auto profiles = Profiles(nw);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].second, scope == 1 ? 0u : static_cast<DWORD>(WLAN_PROFILE_USER));
    EXPECT_TRUE(nw.ProfileStore()->ProfileExists("Lindqvist-Home"));
    // Profile names are compared with regard to case.
    EXPECT_FALSE(nw.ProfileStore()->ProfileExists("lindqvist-home"));
    CWlanProfileSummary summary;
    EXPECT_EQ(nw.ProfileStore()->GetProfileSummary(L"Lindqvist-Home", &summary), 0u);
    EXPECT_STREQ(summary.strSsid, "Lindqvist-Home");
    EXPECT_STREQ(summary.strAuthentication, "WPA2PSK");
    EXPECT_STREQ(summary.strConnectionType, "ESS");
    nw.ProfileStore()->DeleteAllProfiles();
    EXPECT_TRUE(Profiles(nw).empty());
  }
}

TEST(NativeWifiTest, PowerSaveAndTransmitPowerTables) {
  // Pairs of input and expected word. The last row lies past the known modes and gives the same 0
  // as mode 0.
  const int modes[][2] = {{0, 0}, {1, 16}, {2, 8}, {3, 24}, {4, 0}};
  for (const auto& m : modes) EXPECT_EQ(CNativeWifi::MapPowerSaveMode(m[0]), static_cast<DWORD>(m[1])) << m[0];
  // Levels 1 to 6 fall from 100 to 6; 0 and 7 lie outside that range and both give 0xFFFFFFFF.
  const DWORD power[][2] = {{0, 0xFFFFFFFF}, {1, 100}, {2, 75}, {3, 50}, {4, 25}, {5, 10}, {6, 6}, {7, 0xFFFFFFFF}};
  for (const auto& p : power) EXPECT_EQ(CDot11Oid::TxPowerWord(p[0]), p[1]) << p[0];
}

TEST(NativeWifiTest, UnknownAdapterStillCountsAsFoundAndLaterCallsFail) {
  NativeWifiMachine m;
  CNativeWifi nw;
  EXPECT_EQ(nw.Init("No Such Adapter", m.window(), 1), 0u);
  EXPECT_TRUE(nw.IsInterfaceFound());
  BOOL connected = TRUE;
  EXPECT_FALSE(nw.IsConnected(&connected));
  EXPECT_FALSE(connected);
  NDIS_802_11_SSID ssid;
  // Fills the structure with a pattern, so a length of 0 shows that the failing call still cleared
  // its output.
  std::memset(&ssid, 0xAA, sizeof ssid);
  EXPECT_FALSE(nw.GetCurrentSsid(&ssid));
  EXPECT_EQ(ssid.SsidLength, 0u);
}

}  // namespace
}  // namespace nativewifi_test

namespace nativewifi_test {
namespace {

// The settings a connect leaves for the connection-complete message: the thresholds always,
// the power-save mode only for an infrastructure network (an ad hoc cell keeps the radio
// awake).
struct PendingCase {
  const char* name;
  ULONG infrastructure;
  int powerMode;
  // Whether applying the settings should send one power-mode request.
  bool powerSet;
};

class PendingSettings : public testing::TestWithParam<PendingCase> {};

TEST_P(PendingSettings, AreAppliedOnceAfterTheConnect) {
  const PendingCase c = GetParam();
  // The harness runs the whole program, which keeps its dialog and drivers in process-wide
  // objects, so each case gets a process of its own. The case is captured by value.
  testsupport::RunInFreshProcess([c] {
    testsupport::ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    CNativeWifi& nw = g_pHideDlg->m_NativeWifi;
    StationConfig config = Wpa2Psk("Lindqvist-Home", "amber-lantern-42");
    config.InfrastructureMode = c.infrastructure;
    config.RtsThreshold = 1200;
    config.FragThreshold = 900;
    config.PowerMode = static_cast<ULONG>(c.powerMode);
    config.AdhocFrequencyKHz = 2437000;
    nw.ConnectProfile(FALSE, &config, FALSE);
    // Counts the set requests logged for this OID and leaves out the queries. The log only grows,
    // so the test compares the count before and after.
    const auto powerSets = [] {
      size_t n = 0;
      for (const sim::RequestRecord& r : sim::Drivers::get().log().entriesFor(0x0E01017B)) n += r.set ? 1 : 0;
      return n;
    };
    const size_t before = powerSets();
    // Called directly in place of the connection-complete message. Mode 2 must leave 8 in the
    // adapter (see the table test) and mode 0 leaves 0; the request count shows that the 0 was
    // really sent.
    nw.ApplyPendingSettings();
    const sim::AdapterState state = sim::Drivers::get().adapter()->state();
    EXPECT_EQ(state.dot11.rtsThreshold, 1200u);
    EXPECT_EQ(state.dot11.fragmentationThreshold, 900u);
    EXPECT_EQ(powerSets(), before + (c.powerSet ? 1 : 0));
    if (c.powerSet) {
      EXPECT_EQ(state.dot11.powerManagement, CNativeWifi::MapPowerSaveMode(c.powerMode));
    }
    // Nothing is pending any more: a second completion sends nothing.
    const size_t requests = sim::Drivers::get().log().entries().size();
    nw.ApplyPendingSettings();
    EXPECT_EQ(sim::Drivers::get().log().entries().size(), requests);
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, PendingSettings,
                         testing::Values(PendingCase{"InfrastructurePowerSave", 1, 2, true},
                                         PendingCase{"InfrastructureConstantlyAwake", 1, 0, true},
                                         PendingCase{"AdhocSendsNoPowerMode", 0, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nativewifi_test

namespace nativewifi_test {
namespace {

// Clears the field and copies at most size - 1 bytes, so the text is always terminated: a field of
// 8 would keep 7 characters. The size must be at least 1.
void SetText(char* field, std::size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// An 802.1X network: PEAP with EAP-MSCHAP v2 hands the credentials to the service as the
// profile's EAP user data; with a smart card there is nothing to hand over.
struct EnterpriseCase {
  const char* name;
  bool smartCard;
};

// Takes the parameter interface alone, because ConnectorTest already derives from testing::Test
// and TestWithParam would add a second copy of that base. The adapter setup and scan of
// ConnectorTest run first here too.
class EnterpriseConnect : public ConnectorTest, public testing::WithParamInterface<EnterpriseCase> {};

TEST_P(EnterpriseConnect, SetsTheUserDataOnlyWithoutASmartCard) {
  const EnterpriseCase c = GetParam();
  StationConfig config = Wpa2Psk("Meridian-Corp", "");
  config.AuthMode = kAuthWpa2;
  config.PskLength = 0;
  config.Use8021X = 1;
  config.EapMethod = 0;    // PEAP
  config.InnerMethod = 26; // EAP-MSCHAP v2
  config.UseSmartCard = c.smartCard ? 1 : 0;
  SetText(config.Identity, sizeof config.Identity, "m.okafor");
  SetText(config.TunnelIdentity, sizeof config.TunnelIdentity, "m.okafor");
  SetText(config.TunnelPassword, sizeof config.TunnelPassword, "Quartz!Harbor7");
  nw.ConnectProfile(FALSE, &config, FALSE);
  m.Advance(3000);

  const std::string iface = sim::GuidText::format(nw.Interface().InterfaceGuid);
  sim::StoredProfile stored;
  // Stops the test if no profile was stored, since all checks below read from it.
  ASSERT_EQ(sim::ProfileStore::get().get(iface, "skylet", L"Meridian-Corp", &stored), 0u) << "the profile is stored";
  EXPECT_EQ(stored.eapUserData.has_value(), !c.smartCard);
  if (!c.smartCard) {
    // These are the standard EAP type numbers: the configuration's own 0 for PEAP has to arrive as
    // 25, while the inner 26 passes unchanged.
    EXPECT_EQ(stored.eapUserData->methodType, 25u);
    EXPECT_EQ(stored.eapUserData->innerMethodType, 26u);
    EXPECT_EQ(stored.eapUserData->username, "m.okafor");
    EXPECT_EQ(stored.eapUserData->password, "Quartz!Harbor7");
    BOOL connected = FALSE;
    EXPECT_TRUE(nw.IsConnected(&connected));
    EXPECT_TRUE(connected) << "the credentials the server accepts";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnterpriseConnect,
                         testing::Values(EnterpriseCase{"PeapMschapPassword", false},
                                         EnterpriseCase{"SmartCard", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nativewifi_test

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
#include "tests/nativewifi/NativeWifiMachine.h"

namespace nativewifi_test {
namespace {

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

int Count(const std::vector<UINT>& posted, UINT message) {
  return static_cast<int>(std::count(posted.begin(), posted.end(), message));
}

std::vector<std::pair<std::wstring, DWORD>> Profiles(CNativeWifi& nw) {
  std::vector<std::pair<std::wstring, DWORD>> out;
  PWLAN_PROFILE_INFO_LIST list = NULL;
  if (WlanGetProfileList(nw.ClientHandle(), &nw.Interface().InterfaceGuid, NULL, &list) != 0) return out;
  for (DWORD i = 0; i < list->dwNumberOfItems; ++i) {
    out.emplace_back(list->ProfileInfo[i].strProfileName, list->ProfileInfo[i].dwFlags);
  }
  WlanFreeMemory(list);
  return out;
}

class ConnectorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(nw.Init(kAdapterName, m.window(), 1), 0u);
    nw.Scan();
    m.Advance(2000);
    m.Posted();
  }
  NativeWifiMachine m;
  CNativeWifi nw;
};

TEST_F(ConnectorTest, RightPassphraseConnects) {
  StationConfig c = Wpa2Psk("Lindqvist-Home", "amber-lantern-42");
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
  BOOL connected = TRUE;
  EXPECT_TRUE(nw.IsConnected(&connected));
  EXPECT_FALSE(connected);
}

TEST_F(ConnectorTest, RefusedConnectPostsExactlyOneConnectFailed) {
  ASSERT_EQ(nw.SetRadio(FALSE), 0u);
  m.Advance(500);
  m.Posted();
  StationConfig c = Wpa2Psk("Lindqvist-Home", "amber-lantern-42");
  EXPECT_NE(nw.ConnectProfile(FALSE, &c, FALSE), 0u);
  m.Advance(3000);
  EXPECT_EQ(Count(m.Posted(), WMU_CONNECT_FAILED), 1);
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
  m.Advance(10000);
  EXPECT_TRUE(m.Posted().empty());
  EXPECT_TRUE(Profiles(nw).empty());
}

TEST_F(ConnectorTest, ConnectionByBssidUsesDiscoveryAndStoresNothing) {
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
  int mode = -1;
  EXPECT_EQ(nw.GetConnectionMode(&mode), 0u);
  EXPECT_EQ(mode, wlan_connection_mode_discovery_unsecure);
}

TEST(ConnectorScopeTest, ScopeDecidesAllUserOrPerUserProfiles) {
  for (int scope : {1, 0}) {
    NativeWifiMachine m;
    CNativeWifi nw;
    ASSERT_EQ(nw.Init(kAdapterName, m.window(), scope), 0u);
    StationConfig c = Wpa2Psk("Lindqvist-Home", "amber-lantern-42");
    nw.ConnectProfile(FALSE, &c, FALSE);
    const auto profiles = Profiles(nw);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].second, scope == 1 ? 0u : static_cast<DWORD>(WLAN_PROFILE_USER));
    EXPECT_TRUE(nw.ProfileStore()->ProfileExists("Lindqvist-Home"));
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
  const int modes[][2] = {{0, 0}, {1, 16}, {2, 8}, {3, 24}, {4, 0}};
  for (const auto& m : modes) EXPECT_EQ(CNativeWifi::MapPowerSaveMode(m[0]), static_cast<DWORD>(m[1])) << m[0];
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
  std::memset(&ssid, 0xAA, sizeof ssid);
  EXPECT_FALSE(nw.GetCurrentSsid(&ssid));
  EXPECT_EQ(ssid.SsidLength, 0u);
}

}  // namespace
}  // namespace nativewifi_test

// Connecting and disconnecting through the Native Wifi API: the parameter checks, the
// notifications in the service's order, and the connection's attributes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ostream>

#include "sim/core/MachineRoot.h"
#include "sim/wlan/ServerValidation.h"
#include "tests/support/CaseName.h"
#include "tests/wlan/WlanMachine.h"
#include "tests/wlanprofiles/ProfileDocuments.h"

namespace {

using wlanprofiles_test::WriterProfile;
using wlantest::kAdapterGuid;
using wlantest::WlanMachine;

// Runs connects and disconnects against a simulated WLAN service and compares the exact sequence
// of notifications, the reason codes and the resulting interface state. A test stores a profile,
// adds PEAP credentials where they are needed, clears the recorded notifications, connects and
// advances the virtual clock before reading the outcome. The sequences below are shared by the
// tests, so changing one changes what many of them expect. Later parts check the parameters of
// WlanConnect and how a PEAP server's certificate and name are validated, both through a connect
// and directly on the rules.
const std::vector<std::string> kConnected = {"acm 9", "msm 1", "msm 2", "msm 3", "msm 4", "acm 10"};
// Starts with the same four steps as a success, but msm 10 stands where msm 4 would be, and the
// failed attempt (acm 11) is announced before the completion (acm 10). The completion comes after
// success and failure alike, so only its reason tells them apart.
const std::vector<std::string> kKeyRefused = {"acm 9", "msm 1", "msm 2", "msm 3", "msm 10", "acm 11", "acm 10"};
// No msm entry appears, because the attempt ends before any association with an access point
// begins.
const std::vector<std::string> kNoAssociation = {"acm 9", "acm 11", "acm 10"};
const std::vector<std::string> kDisconnected = {"acm 20", "msm 9", "msm 10", "acm 21"};

// The type says how the key is written: a passphrase by default, or "networkKey" for a key given
// as 64 hex digits.
WriterProfile Psk(const std::string& ssid, const std::string& key, const std::string& type = "passPhrase") {
  return {.ssid = ssid, .authentication = "WPA2PSK", .encryption = "AES", .keyType = type,
          .keyProtected = "false", .keyMaterial = key};
}
WriterProfile Wep(const std::string& key) {
  return {.ssid = "Library", .authentication = "open", .encryption = "WEP", .keyType = "networkKey",
          .keyProtected = "false", .keyMaterial = key};
}
// Carries no key of its own; the user name and password are stored separately with SetEapUserData
// once the profile exists.
WriterProfile Peap() {
  return {.ssid = "Corp", .authentication = "WPA2", .encryption = "AES", .useOneX = true,
          .oneXContent = wlanprofiles_test::peapMschapConfig({})};
}

class ConnectTest : public WlanMachine {
 protected:
  // Gives zeroed attributes when there is no connection. A caller that expects this passes error
  // to see the reason, while the others compare the fields and would fail on the zeros.
  WLAN_CONNECTION_ATTRIBUTES Attributes(DWORD* error = nullptr) {
    DWORD size = 0;
    PVOID data = nullptr;
    DWORD e = WlanQueryInterface(handle_, &kAdapterGuid, wlan_intf_opcode_current_connection, nullptr, &size, &data,
                                 nullptr);
    if (error) *error = e;
    WLAN_CONNECTION_ATTRIBUTES a{};
    if (data) std::memcpy(&a, data, sizeof a);
    WlanFreeMemory(data);
    return a;
  }
  // Widens byte by byte, which is right for ASCII XML only. The data belongs to a named profile,
  // so SetProfile has to come first.
  void SetEapUserData(const wchar_t* profile, const std::string& xml) {
    std::wstring w(xml.begin(), xml.end());
    ASSERT_EQ(WlanSetProfileEapXmlUserData(handle_, &kAdapterGuid, profile, 0, w.c_str(), nullptr), ERROR_SUCCESS);
  }
  // Pending work is finished and the record cleared before the connect, so notifications caused by
  // storing profiles do not count. Afterwards Codes() holds this connect alone, including any
  // disconnect it causes first.
  void ConnectAndSettle(const wchar_t* profile) {
    sim::Clock::get().runUntilIdle();
    Forget();
    ASSERT_EQ(ConnectProfile(profile), ERROR_SUCCESS);
    sim::Clock::get().advance(2000);
  }
};

// Pairs a profile that should connect with the security attributes expected of the link. The
// credentials flag is separate because PEAP user data is not part of the profile XML.
struct SuccessCase {
  const char* name;
  WriterProfile profile;
  bool peapCredentials;
  DOT11_AUTH_ALGORITHM auth;
  DOT11_CIPHER_ALGORITHM cipher;
  bool oneX;
};
void PrintTo(const SuccessCase& c, std::ostream* os) { *os << c.name; }

class ConnectSucceeds : public ConnectTest, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(ConnectSucceeds, WhenTheKeyMatchesTheAccessPoint) {
  const SuccessCase& c = GetParam();
  SetProfile(wlanprofiles_test::profileXml(c.profile));
  // The profile is looked up under its SSID, so these cases rely on the profile writer using the
  // SSID as the profile's name.
  std::wstring name(c.profile.ssid.begin(), c.profile.ssid.end());
  if (c.peapCredentials) SetEapUserData(name.c_str(), wlanprofiles_test::peapMschapCredentials({}));
  ConnectAndSettle(name.c_str());
  EXPECT_EQ(Codes(), kConnected);
  for (const auto& r : Notifications()) {
    EXPECT_EQ(r.reason, 0u);
    EXPECT_EQ(r.profile, name);
  }
  EXPECT_EQ(InterfaceState(), wlan_interface_state_connected);
  WLAN_CONNECTION_ATTRIBUTES a = Attributes();
  EXPECT_EQ(a.isState, wlan_interface_state_connected);
  EXPECT_EQ(a.wlanConnectionMode, wlan_connection_mode_profile);
  EXPECT_EQ(a.strProfileName, name);
  // An SSID is a counted byte array without a terminator, so the string is built from its length.
  EXPECT_EQ(std::string(a.wlanAssociationAttributes.dot11Ssid.ucSSID,
                        a.wlanAssociationAttributes.dot11Ssid.ucSSID + a.wlanAssociationAttributes.dot11Ssid.uSSIDLength),
            c.profile.ssid);
  EXPECT_EQ(a.wlanSecurityAttributes.dot11AuthAlgorithm, c.auth);
  EXPECT_EQ(a.wlanSecurityAttributes.dot11CipherAlgorithm, c.cipher);
  EXPECT_EQ(a.wlanSecurityAttributes.bOneXEnabled, c.oneX ? TRUE : FALSE);
  EXPECT_EQ(a.wlanSecurityAttributes.bSecurityEnabled, c.cipher != DOT11_CIPHER_ALGO_NONE ? TRUE : FALSE);

  // After the session no file of the machine holds the key in clear, in any spelling.
  const std::string& key = c.profile.keyMaterial;
  // An open network has no key, and searching for an empty string would match at position 0 of
  // every file.
  if (key.empty()) return;
  sim::WlanService::get().reset();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = sim::ReadWholeFile(entry.path()).value_or("");
    EXPECT_EQ(bytes.find(key), std::string::npos) << entry.path();
    std::string utf16;
    // Builds the UTF-16LE form by putting a zero byte after each character, so "12" becomes 31 00
    // 32 00. The braces matter: they make a two-character string that keeps the zero.
    for (const char ch : key) utf16 += std::string{ch, '\0'};
    EXPECT_EQ(bytes.find(utf16), std::string::npos) << entry.path() << " (UTF-16)";
  }
}

// The two WEP cases are one key in two spellings: "3132333435" is the hex form of the ASCII
// characters "12345", 5 bytes or 40 bits, hence WEP40 for both. The enterprise case is the only
// one with 802.1X and separate credentials.
INSTANTIATE_TEST_SUITE_P(
    Networks, ConnectSucceeds,
    ::testing::Values(
        SuccessCase{"open", {.ssid = "Cafe"}, false, DOT11_AUTH_ALGO_80211_OPEN, DOT11_CIPHER_ALGO_NONE, false},
        SuccessCase{"wep", Wep("12345"), false, DOT11_AUTH_ALGO_80211_OPEN, DOT11_CIPHER_ALGO_WEP40, false},
        SuccessCase{"wep_hex", Wep("3132333435"), false, DOT11_AUTH_ALGO_80211_OPEN, DOT11_CIPHER_ALGO_WEP40, false},
        SuccessCase{"wpa2_passphrase", Psk("Home", "amber-lantern-42"), false, DOT11_AUTH_ALGO_RSNA_PSK,
                    DOT11_CIPHER_ALGO_CCMP, false},
        SuccessCase{"wpa2_hex_key",
                    Psk("Office5", "6a1f0e3b9c4d2a7e5f80b1c2d3e4f5061728394a5b6c7d8e9f00112233445566", "networkKey"),
                    false, DOT11_AUTH_ALGO_RSNA_PSK, DOT11_CIPHER_ALGO_CCMP, false},
        SuccessCase{"wpa2_enterprise", Peap(), true, DOT11_AUTH_ALGO_RSNA, DOT11_CIPHER_ALGO_CCMP, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds finished XML instead of a WriterProfile, because one case edits the text after it has been
// generated.
struct FailureCase {
  const char* name;
  std::string xml;
  std::string eapUserData;  // set when not empty
  std::vector<std::string> codes;
  DWORD reason;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ConnectFails : public ConnectTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConnectFails, WithTheFailureNotificationsInOrder) {
  const FailureCase& c = GetParam();
  SetProfile(c.xml);
  PWLAN_PROFILE_INFO_LIST profiles = nullptr;
  ASSERT_EQ(WlanGetProfileList(handle_, &kAdapterGuid, nullptr, &profiles), ERROR_SUCCESS);
  // A case carries only XML, so the name is read back from the service. The test stores a single
  // profile, which makes entry 0 the right one, and the name is copied before the list is freed.
  std::wstring name = profiles->ProfileInfo[0].strProfileName;
  WlanFreeMemory(profiles);
  if (!c.eapUserData.empty()) SetEapUserData(name.c_str(), c.eapUserData);
  ConnectAndSettle(name.c_str());
  EXPECT_EQ(Codes(), c.codes);
  auto n = Notifications();
  // Must be an ASSERT: with fewer than two notifications the index n.size() - 2 below would wrap
  // around.
  ASSERT_GE(n.size(), 2u);
  EXPECT_EQ(n[n.size() - 2].reason, c.reason) << "attempt fail";
  EXPECT_EQ(n.back().reason, c.reason) << "connection complete";
  EXPECT_EQ(InterfaceState(), wlan_interface_state_disconnected);
  DWORD error = 0;
  Attributes(&error);
  // Without a connection the query itself fails, which confirms that the refused attempt left no
  // link behind.
  EXPECT_EQ(error, ERROR_INVALID_STATE);
}

// The wrong keys differ from the right ones as little as possible: the passphrase ends in 43
// instead of 42, and the hex key starts with 7 instead of 6. Keys and credentials are refused
// after association has begun (kKeyRefused), while a mismatched security type or a network that
// cannot be seen ends earlier (kNoAssociation). A wrong pre-shared key is reported as a suspected
// mismatch, WEP and PEAP failures as a general security failure.
INSTANTIATE_TEST_SUITE_P(
    Networks, ConnectFails,
    ::testing::Values(
        FailureCase{"wrong_passphrase", wlanprofiles_test::profileXml(Psk("Home", "amber-lantern-43")), "",
                    kKeyRefused, WLAN_REASON_CODE_MSMSEC_PSK_MISMATCH_SUSPECTED},
        FailureCase{"wrong_hex_key",
                    wlanprofiles_test::profileXml(Psk(
                        "Office5", "7a1f0e3b9c4d2a7e5f80b1c2d3e4f5061728394a5b6c7d8e9f00112233445566", "networkKey")),
                    "", kKeyRefused, WLAN_REASON_CODE_MSMSEC_PSK_MISMATCH_SUSPECTED},
        FailureCase{"wrong_wep_key", wlanprofiles_test::profileXml(Wep("54321")), "", kKeyRefused,
                    WLAN_REASON_CODE_SECURITY_FAILURE},
        FailureCase{"wrong_password", wlanprofiles_test::profileXml(Peap()),
                    wlanprofiles_test::peapMschapCredentials({.tunnelPassword = "guess"}), kKeyRefused,
                    WLAN_REASON_CODE_SECURITY_FAILURE},
        FailureCase{"no_credentials", wlanprofiles_test::profileXml(Peap()), "", kKeyRefused,
                    WLAN_REASON_CODE_SECURITY_FAILURE},
        FailureCase{"open_profile_for_a_secured_network", wlanprofiles_test::profileXml({.ssid = "Home"}), "",
                    kNoAssociation, WLAN_REASON_CODE_NETWORK_NOT_COMPATIBLE},
        FailureCase{"wpa2_profile_for_an_open_network",
                    wlanprofiles_test::profileXml(Psk("Cafe", "amber-lantern-42")), "", kNoAssociation,
                    WLAN_REASON_CODE_NETWORK_NOT_COMPATIBLE},
        FailureCase{"nothing_in_range", wlanprofiles_test::profileXml({.ssid = "Elsewhere"}), "", kNoAssociation,
                    WLAN_REASON_CODE_NETWORK_NOT_AVAILABLE},
        FailureCase{"hidden_network_without_nonBroadcast",
                    wlanprofiles_test::replaced(wlanprofiles_test::profileXml(Psk("Pinecrest", "north-facing-window")),
                                                "<nonBroadcast>true</nonBroadcast>", ""),
                    "", kNoAssociation, WLAN_REASON_CODE_NETWORK_NOT_AVAILABLE}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the failing hidden-network case: same SSID and key, but here the nonBroadcast
// element stays in the profile.
TEST_F(ConnectTest, AHiddenNetworkIsJoinedWithANonBroadcastProfile) {
  SetProfile(wlanprofiles_test::profileXml(Psk("Pinecrest", "north-facing-window")));
  ConnectAndSettle(L"Pinecrest");
  EXPECT_EQ(Codes(), kConnected);
  // Compared as six raw bytes, since the address begins with a zero byte that would end a string
  // comparison at once.
  EXPECT_EQ(0, std::memcmp(Attributes().wlanAssociationAttributes.dot11Bssid, "\x00\x26\x5A\xD4\x19\xE8", 6));
}

TEST_F(ConnectTest, TheProfileEntryIsMarkedConnected) {
  SetProfile(wlanprofiles_test::profileXml(Psk("Home", "amber-lantern-42")));
  ConnectAndSettle(L"Home");
  PWLAN_AVAILABLE_NETWORK_LIST list = nullptr;
  ASSERT_EQ(WlanGetAvailableNetworkList(handle_, &kAdapterGuid, 0, nullptr, &list), ERROR_SUCCESS);
  // The comparison is exact, so any further flag on the entry would fail the test as well.
  EXPECT_EQ(list->Network[0].dwFlags, DWORD{WLAN_AVAILABLE_NETWORK_HAS_PROFILE | WLAN_AVAILABLE_NETWORK_CONNECTED});
  WlanFreeMemory(list);
  DWORD size = 0;
  // The same pointer serves both queries. Each result has its own buffer, which is freed before
  // the pointer is used again.
  PVOID data = nullptr;
  ASSERT_EQ(WlanQueryInterface(handle_, &kAdapterGuid, wlan_intf_opcode_channel_number, nullptr, &size, &data, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(*static_cast<ULONG*>(data), 6u);
  WlanFreeMemory(data);
  ASSERT_EQ(WlanQueryInterface(handle_, &kAdapterGuid, wlan_intf_opcode_rssi, nullptr, &size, &data, nullptr),
            ERROR_SUCCESS);
  // The signal strength is a signed value in dBm, unlike the channel number, so it is read as a
  // LONG.
  EXPECT_EQ(*static_cast<LONG*>(data), -48);
  WlanFreeMemory(data);
}

TEST_F(ConnectTest, DisconnectingAnnouncesEachStepAndLeavesNoConnection) {
  SetProfile(wlanprofiles_test::profileXml({.ssid = "Cafe"}));
  ConnectAndSettle(L"Cafe");
  // Drops the notifications of the connect, so that only those of the disconnect are compared.
  Forget();
  ASSERT_EQ(WlanDisconnect(handle_, &kAdapterGuid, nullptr), ERROR_SUCCESS);
  sim::Clock::get().advance(1000);
  EXPECT_EQ(Codes(), kDisconnected);
  EXPECT_EQ(InterfaceState(), wlan_interface_state_disconnected);
}

TEST_F(ConnectTest, ConnectingElsewhereFirstLeavesTheCurrentNetwork) {
  SetProfile(wlanprofiles_test::profileXml({.ssid = "Cafe"}));
  SetProfile(wlanprofiles_test::profileXml(Psk("Home", "amber-lantern-42")));
  ConnectAndSettle(L"Cafe");
  ConnectAndSettle(L"Home");
  // The second ConnectAndSettle clears the record just before connecting, so the list holds the
  // departure from Cafe followed by the whole connect to Home. The test never disconnects
  // explicitly.
  std::vector<std::string> expected = kDisconnected;
  expected.insert(expected.end(), kConnected.begin(), kConnected.end());
  EXPECT_EQ(Codes(), expected);
  EXPECT_STREQ(Attributes().strProfileName, L"Home");
}

TEST_F(ConnectTest, TheAccessPointGoingAwayEndsTheConnection) {
  SetProfile(wlanprofiles_test::profileXml({.ssid = "Cafe"}));
  ConnectAndSettle(L"Cafe");
  Forget();
  // Quality maps -100 dBm to 0 and -50 dBm to 100 in a straight line, so -90 dBm gives 2 * (100 -
  // 90) = 20. The weak signal brings just this one notification; the link holds until the access
  // point disappears.
  sim::World::get().setSignal("open", -90);
  sim::Clock::get().runUntilIdle();
  EXPECT_EQ(Codes(), std::vector<std::string>{"msm 8"});
  EXPECT_EQ(Notifications()[0].reason, 20u) << "the quality of -90 dBm";
  Forget();
  sim::World::get().setPresent("open", false);
  sim::Clock::get().advance(1000);
  EXPECT_EQ(Codes(), kDisconnected);
  // The reason sets this apart from a requested disconnect, which announces the same four steps.
  EXPECT_EQ(Notifications().back().reason, WLAN_REASON_CODE_NETWORK_NOT_AVAILABLE);
}

TEST_F(ConnectTest, TurningTheRadioOffEndsTheConnection) {
  SetProfile(wlanprofiles_test::profileXml({.ssid = "Cafe"}));
  ConnectAndSettle(L"Cafe");
  Forget();
  ASSERT_TRUE(sim::WlanService::get().setHardwareRadio(kAdapterGuid, false));
  sim::Clock::get().advance(1000);
  auto codes = Codes();
  // Only the last four codes are compared, so other notifications may come before the disconnect
  // when the radio goes off.
  EXPECT_EQ(std::vector<std::string>(codes.end() - 4, codes.end()), kDisconnected);
  // With the radio off the call itself returns an error, so the refusal is immediate and does not
  // have to be read from notifications.
  EXPECT_EQ(ConnectProfile(L"Cafe"), ERROR_NDIS_DOT11_POWER_STATE_INVALID);
}

TEST_F(ConnectTest, AnAdhocProfileStartsItsOwnCellUnlessItMayOnlyJoin) {
  std::string xml = wlanprofiles_test::profileXml({.ssid = "Lonely", .adhoc = true});
  SetProfile(xml);
  sim::Clock::get().runUntilIdle();
  Forget();
  // With the join-only flag and no such cell in the air, the attempt fails like one for a network
  // out of range. Clearing the flag below is the only change, and the same parameters then form
  // the cell.
  WLAN_CONNECTION_PARAMETERS p{wlan_connection_mode_profile, L"Lonely", nullptr, nullptr, dot11_BSS_type_independent,
                               WLAN_CONNECTION_ADHOC_JOIN_ONLY};
  ASSERT_EQ(WlanConnect(handle_, &kAdapterGuid, &p, nullptr), ERROR_SUCCESS);
  sim::Clock::get().advance(2000);
  EXPECT_EQ(Codes(), kNoAssociation);
  Forget();
  p.dwFlags = 0;
  ASSERT_EQ(WlanConnect(handle_, &kAdapterGuid, &p, nullptr), ERROR_SUCCESS);
  sim::Clock::get().advance(2000);
  // A cell that is formed adds acm 22 between msm 4 and the completion, so kConnected does not fit
  // here. The interface also ends in its own ad hoc state instead of the connected one.
  EXPECT_EQ(Codes(), (std::vector<std::string>{"acm 9", "msm 1", "msm 2", "msm 3", "msm 4", "acm 22", "acm 10"}));
  EXPECT_EQ(InterfaceState(), wlan_interface_state_ad_hoc_network_formed);
}

TEST_F(ConnectTest, DiscoveryHonoursTheDesiredBssidList) {
  DOT11_SSID ssid{4, {'C', 'a', 'f', 'e'}};
  DOT11_BSSID_LIST list{{NDIS_OBJECT_TYPE_DEFAULT, DOT11_BSSID_LIST_REVISION_1, sizeof(DOT11_BSSID_LIST)}, 1, 1, {}};
  // Differs from the cafe's address in the last byte only, 0x78 against 0x77. The parameters point
  // at this list, so correcting that byte further down changes what the second connect asks for.
  std::memcpy(list.BSSIDs[0], "\x00\x13\x10\x9E\x4F\x78", 6);  // not the cafe's
  WLAN_CONNECTION_PARAMETERS p{wlan_connection_mode_discovery_unsecure, L"", &ssid, &list,
                               dot11_BSS_type_infrastructure, 0};
  ASSERT_EQ(WlanConnect(handle_, &kAdapterGuid, &p, nullptr), ERROR_SUCCESS);
  sim::Clock::get().advance(2000);
  EXPECT_EQ(Codes(), kNoAssociation);
  Forget();
  list.BSSIDs[0][5] = 0x77;
  ASSERT_EQ(WlanConnect(handle_, &kAdapterGuid, &p, nullptr), ERROR_SUCCESS);
  sim::Clock::get().advance(2000);
  EXPECT_EQ(Codes(), kConnected);
  WLAN_CONNECTION_ATTRIBUTES a = Attributes();
  EXPECT_EQ(a.wlanConnectionMode, wlan_connection_mode_discovery_unsecure);
  // A discovery connect works from the SSID without a stored profile, so the link has no profile
  // name to report.
  EXPECT_STREQ(a.strProfileName, L"");
}

TEST_F(ConnectTest, ADiscoveryConnectToASecuredNetworkUsesItsStoredProfile) {
  DOT11_SSID ssid{4, {'H', 'o', 'm', 'e'}};
  // Both connects use these same parameters and differ only in whether a profile for Home is
  // stored. The first therefore shows what is missing and the second that the stored key is picked
  // up.
  WLAN_CONNECTION_PARAMETERS p{wlan_connection_mode_discovery_secure, nullptr, &ssid, nullptr,
                               dot11_BSS_type_infrastructure, 0};
  ASSERT_EQ(WlanConnect(handle_, &kAdapterGuid, &p, nullptr), ERROR_SUCCESS);
  sim::Clock::get().advance(2000);
  EXPECT_EQ(Codes(), kNoAssociation) << "no key and nobody to ask for one";
  EXPECT_EQ(Notifications().back().reason, WLAN_REASON_CODE_USER_NOT_RESPOND);
  SetProfile(wlanprofiles_test::profileXml(Psk("Home", "amber-lantern-42")));
  // Lets the work caused by storing the profile finish before the record is cleared, so that none
  // of it lands in the list compared below.
  sim::Clock::get().runUntilIdle();
  Forget();
  ASSERT_EQ(WlanConnect(handle_, &kAdapterGuid, &p, nullptr), ERROR_SUCCESS);
  sim::Clock::get().advance(2000);
  EXPECT_EQ(Codes(), kConnected);
}

TEST_F(ConnectTest, ATemporaryProfileConnectsWithoutBeingStored) {
  std::string xml = wlanprofiles_test::profileXml(Psk("Home", "amber-lantern-42"));
  std::wstring w(xml.begin(), xml.end());
  // In this mode strProfile holds the whole profile XML instead of a name. It points into w, which
  // has to outlive the call.
  WLAN_CONNECTION_PARAMETERS p{wlan_connection_mode_temporary_profile, w.c_str(), nullptr, nullptr,
                               dot11_BSS_type_infrastructure, 0};
  ASSERT_EQ(WlanConnect(handle_, &kAdapterGuid, &p, nullptr), ERROR_SUCCESS);
  sim::Clock::get().advance(2000);
  EXPECT_EQ(Codes(), kConnected);
  PWLAN_PROFILE_INFO_LIST profiles = nullptr;
  ASSERT_EQ(WlanGetProfileList(handle_, &kAdapterGuid, nullptr, &profiles), ERROR_SUCCESS);
  // Connecting must leave the profile list empty, which is what separates a temporary profile from
  // one passed to WlanSetProfile.
  EXPECT_EQ(profiles->dwNumberOfItems, 0u);
  WlanFreeMemory(profiles);
  // Malformed XML is rejected by the call itself, with an error of its own and not the general
  // ERROR_INVALID_PARAMETER.
  p.strProfile = L"<WLANProfile>";
  EXPECT_EQ(WlanConnect(handle_, &kAdapterGuid, &p, nullptr), ERROR_BAD_PROFILE);
}

// The documented ERROR_INVALID_PARAMETER cases, and the ones that pass the checks.
TEST_F(ConnectTest, ParametersAreCheckedBeforeAnythingStarts) {
  SetProfile(wlanprofiles_test::profileXml({.ssid = "Cafe"}));
  DOT11_SSID cafe{4, {'C', 'a', 'f', 'e'}};
  // An SSID holds at most 32 bytes, so a length of 33 is the smallest that is too long.
  DOT11_SSID tooLong{33, {}};
  DOT11_BSSID_LIST good{{NDIS_OBJECT_TYPE_DEFAULT, DOT11_BSSID_LIST_REVISION_1, sizeof(DOT11_BSSID_LIST)}, 1, 1, {}};
  std::memcpy(good.BSSIDs[0], "\x00\x13\x10\x9E\x4F\x77", 6);
  // Copies the valid list and replaces only the header and the counts, so each list below has a
  // single field wrong and a rejection can be traced to it.
  auto withHeader = [&](UCHAR type, UCHAR revision, USHORT size, ULONG entries, ULONG total) {
    DOT11_BSSID_LIST l = good;
    l.Header = {type, revision, size};
    l.uNumOfEntries = entries;
    l.uTotalNumOfEntries = total;
    return l;
  };
  DOT11_BSSID_LIST badType = withHeader(0x81, 1, 20, 1, 1);
  DOT11_BSSID_LIST badRevision = withHeader(0x80, 2, 20, 1, 1);
  // The members add up to 4 + 4 + 4 + 6 = 18 bytes, but alignment pads the structure to 20. A size
  // of 18 thus covers every member and is still refused.
  DOT11_BSSID_LIST badSize = withHeader(0x80, 1, 18, 1, 1);
  DOT11_BSSID_LIST moreThanTotal = withHeader(0x80, 1, 20, 2, 1);
  // A profile name has room for 256 characters including the terminator, so 256 without it is one
  // too many.
  std::wstring longName(256, L'n');
  using M = WLAN_CONNECTION_MODE;
  // The parameters hold pointers to the SSIDs, lists and strings above, so those locals have to
  // live until the loop has finished.
  struct Case {
    const char* what;
    WLAN_CONNECTION_PARAMETERS p;
    DWORD expected;
  };
  const DOT11_BSS_TYPE infra = dot11_BSS_type_infrastructure;
  // Each failing row departs from a valid one in one respect. The profile "cafe" is not found
  // because names are compared with case, and 0xF sets all the accepted flag bits while 0x10 is
  // the first bit beyond them. Any BSS type is allowed with a profile but not with discovery,
  // which has no profile to settle it.
  Case cases[] = {
      {"profile", {wlan_connection_mode_profile, L"Cafe", nullptr, nullptr, infra, 0}, ERROR_SUCCESS},
      {"profile with ssid and list", {wlan_connection_mode_profile, L"Cafe", &cafe, &good, infra, 0}, ERROR_SUCCESS},
      {"profile of any bss type", {wlan_connection_mode_profile, L"Cafe", nullptr, nullptr, dot11_BSS_type_any, 0},
       ERROR_SUCCESS},
      {"no such profile", {wlan_connection_mode_profile, L"cafe", nullptr, nullptr, infra, 0}, ERROR_NOT_FOUND},
      {"profile of another bss type", {wlan_connection_mode_profile, L"Cafe", nullptr, nullptr,
                                       dot11_BSS_type_independent, 0}, ERROR_INVALID_PARAMETER},
      {"no profile name", {wlan_connection_mode_profile, nullptr, nullptr, nullptr, infra, 0}, ERROR_INVALID_PARAMETER},
      {"profile name too long", {wlan_connection_mode_profile, longName.c_str(), nullptr, nullptr, infra, 0},
       ERROR_INVALID_PARAMETER},
      {"temporary without xml", {wlan_connection_mode_temporary_profile, nullptr, nullptr, nullptr, infra, 0},
       ERROR_INVALID_PARAMETER},
      {"discovery without ssid", {wlan_connection_mode_discovery_unsecure, nullptr, nullptr, nullptr, infra, 0},
       ERROR_INVALID_PARAMETER},
      {"discovery of any bss type", {wlan_connection_mode_discovery_unsecure, nullptr, &cafe, nullptr,
                                     dot11_BSS_type_any, 0}, ERROR_INVALID_PARAMETER},
      {"discovery", {wlan_connection_mode_discovery_unsecure, nullptr, &cafe, nullptr, infra, 0}, ERROR_SUCCESS},
      {"ssid too long", {wlan_connection_mode_discovery_unsecure, nullptr, &tooLong, nullptr, infra, 0},
       ERROR_INVALID_PARAMETER},
      {"auto mode", {wlan_connection_mode_auto, L"Cafe", nullptr, nullptr, infra, 0}, ERROR_INVALID_PARAMETER},
      {"mode out of range", {static_cast<M>(9), L"Cafe", nullptr, nullptr, infra, 0}, ERROR_INVALID_PARAMETER},
      {"bss type out of range", {wlan_connection_mode_profile, L"Cafe", nullptr, nullptr,
                                 static_cast<DOT11_BSS_TYPE>(0), 0}, ERROR_INVALID_PARAMETER},
      {"unknown flag", {wlan_connection_mode_profile, L"Cafe", nullptr, nullptr, infra, 0x10}, ERROR_INVALID_PARAMETER},
      {"every known flag", {wlan_connection_mode_profile, L"Cafe", nullptr, nullptr, infra, 0xF}, ERROR_SUCCESS},
      {"bssid list of another type", {wlan_connection_mode_profile, L"Cafe", nullptr, &badType, infra, 0},
       ERROR_INVALID_PARAMETER},
      {"bssid list of another revision", {wlan_connection_mode_profile, L"Cafe", nullptr, &badRevision, infra, 0},
       ERROR_INVALID_PARAMETER},
      {"bssid list too small", {wlan_connection_mode_profile, L"Cafe", nullptr, &badSize, infra, 0},
       ERROR_INVALID_PARAMETER},
      {"more entries than room", {wlan_connection_mode_profile, L"Cafe", nullptr, &moreThanTotal, infra, 0},
       ERROR_INVALID_PARAMETER},
  };
  // Only the immediate return value is checked. The clock is not advanced between rows, so the
  // result of an accepted connect is not looked at.
  for (const Case& c : cases) {
    EXPECT_EQ(WlanConnect(handle_, &kAdapterGuid, &c.p, nullptr), c.expected) << c.what;
  }
  int reserved = 0;
  EXPECT_EQ(WlanConnect(handle_, &kAdapterGuid, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  // Case 0 is known to be accepted, so the missing GUID here and the non-null reserved pointer
  // below are the only grounds for refusal.
  EXPECT_EQ(WlanConnect(handle_, nullptr, &cases[0].p, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WlanConnect(handle_, &kAdapterGuid, &cases[0].p, &reserved), ERROR_INVALID_PARAMETER);
}

}  // namespace

// PEAP with server validation: the server's certificate is issued by the machine's root
// authority (the one in the user's "ROOT" store) and names radius.example.net.
class ServerValidationConnect : public ConnectTest {
 protected:
  // The base SetUp comes first because root_ belongs to it. The certificate has to be written
  // before the hashes are read, and its content may be any text, since the test takes whatever
  // hash results. Requiring exactly one hash makes sure that machineRoot_ is the authority just
  // added.
  void SetUp() override {
    ConnectTest::SetUp();
    const std::filesystem::path root = root_ / "certstores" / "skylet" / "ROOT";
    std::filesystem::create_directories(root);
    ASSERT_TRUE(sim::WriteFileAtomic(root / "machine-root.cer", "a root authority's certificate"));
    const std::vector<std::string> hashes = sim::ServerValidation::machineRootHashes();
    ASSERT_EQ(hashes.size(), 1u);
    machineRoot_ = hashes[0];
  }
  // Runs a full connect with the given validation settings and returns its notifications. It
  // disconnects first, so a second call in the same test does not begin with the steps of leaving
  // the network; the result is ignored because the first call finds nothing to disconnect. The
  // password is always the right one, so a refusal comes from checking the server.
  std::vector<std::string> ConnectWith(const wlanprofiles_test::WriterEap& eap) {
    WlanDisconnect(handle_, &kAdapterGuid, nullptr);
    sim::Clock::get().advance(1000);
    WriterProfile profile = Peap();
    profile.oneXContent = wlanprofiles_test::peapMschapConfig(eap);
    SetProfile(wlanprofiles_test::profileXml(profile));
    SetEapUserData(L"Corp", wlanprofiles_test::peapMschapCredentials({}));
    ConnectAndSettle(L"Corp");
    return Codes();
  }
  std::string machineRoot_;
};

TEST_F(ServerValidationConnect, ATrustedRootAndTheServersNameOrDomainConnect) {
  EXPECT_EQ(ConnectWith({.serverValidation = true, .trustedRootCa = machineRoot_}), kConnected);
  EXPECT_EQ(ConnectWith({.serverValidation = true, .serverName = "example.net", .trustedRootCa = ""}), kConnected)
      << "no root named: any root of the machine; the name a domain of the server's";
}

TEST_F(ServerValidationConnect, AnotherRootOrAnotherServerNameIsRefusedBeforeTheCredentials) {
  EXPECT_EQ(ConnectWith({.serverValidation = true, .trustedRootCa = "05a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3"}),
            kKeyRefused);
  // "ample.net" is a plain text ending of "radius.example.net" but does not start at a dot, so it
  // is not one of its domains. The root is the right one here, which leaves the name as the only
  // cause of the refusal.
  EXPECT_EQ(ConnectWith({.serverValidation = true, .serverName = "ample.net", .trustedRootCa = machineRoot_}),
            kKeyRefused);
}

// One row of the name table: the configured list, the name in the server's certificate, and
// whether the list accepts it.
struct NameCase {
  const char* names;
  const char* server;
  bool matches;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.names << " for " << c.server; }

class ServerNames : public ::testing::TestWithParam<NameCase> {};

// Calls the matching rule directly, without a service or a connection, so a failure here points to
// the rule itself and not to the connect around it.
TEST_P(ServerNames, MatchTheWholeNameOrADomainOfIt) {
  EXPECT_EQ(sim::ServerValidation::nameMatches(GetParam().names, GetParam().server), GetParam().matches);
}

// Entries are separated by semicolons, trimmed of spaces and compared without case. One matches if
// it equals the server's name or is a parent domain of it: "example.net" accepts
// "radius.example.net", but the longer "eu.radius.example.net" does not. A list holding only a
// separator matches nothing.
INSTANTIATE_TEST_SUITE_P(Table, ServerNames,
                         ::testing::Values(NameCase{"radius.example.net", "radius.example.net", true},
                                           NameCase{"RADIUS.Example.NET", "radius.example.net", true},
                                           NameCase{"example.net", "radius.example.net", true},
                                           NameCase{"other.net; example.net ", "radius.example.net", true},
                                           NameCase{"ample.net", "radius.example.net", false},
                                           NameCase{"radius.example.net.evil", "radius.example.net", false},
                                           NameCase{"eu.radius.example.net", "radius.example.net", false},
                                           NameCase{";", "radius.example.net", false}),
                         testsupport::PrintedCaseName{});

TEST(ServerValidationRules, AnUnknownIssuerOrAMachineWithoutRootsFailsEveryValidation) {
  sim::ApSecurity server;
  server.serverName = "radius.example.net";
  // Default settings name no trusted root, so any root installed on the machine will do, provided
  // there is one and it issued the server's certificate.
  const sim::EapServerValidation anyRoot;
  EXPECT_TRUE(sim::ServerValidation::accepts(server, anyRoot, {"00ff"}));
  EXPECT_FALSE(sim::ServerValidation::accepts(server, anyRoot, {})) << "no root on the machine";
  // The machine has a root again in the check that follows, so the refusal comes from the issuer
  // alone.
  server.serverIssuedByMachineRoot = false;
  EXPECT_FALSE(sim::ServerValidation::accepts(server, anyRoot, {"00ff"}));
  sim::EapServerValidation named;
  named.trustedRootCAs = {"", "00FF"};
  // Set back to true so that the hash comparison alone decides: "00FF" in the settings has to
  // match "00ff" on the machine.
  server.serverIssuedByMachineRoot = true;
  EXPECT_TRUE(sim::ServerValidation::accepts(server, named, {"00ff"})) << "hashes compare without case";
}

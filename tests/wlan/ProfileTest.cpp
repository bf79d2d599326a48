// The profile functions of the Native Wifi API over the service's store.
#include <gtest/gtest.h>

#include "sim/wlan/KeyCheck.h"
#include "tests/wlan/WlanMachine.h"
#include "tests/wlanprofiles/ProfileDocuments.h"

namespace {

using wlantest::kAdapterGuid;
using wlantest::WlanMachine;

// These tests drive the profile calls through the handle_ that WlanMachine supplies and read the
// store back mostly through List(), so a change to List() affects nearly every store check here.
class ProfileTest : public WlanMachine {
 protected:
  // Returns name and flags pairs in the order the service lists them. The order is kept because
  // the tests compare whole vectors to check priority as well as content.
  std::vector<std::pair<std::wstring, DWORD>> List() {
    PWLAN_PROFILE_INFO_LIST list = nullptr;
    EXPECT_EQ(WlanGetProfileList(handle_, &kAdapterGuid, nullptr, &list), ERROR_SUCCESS);
    std::vector<std::pair<std::wstring, DWORD>> out;
    // EXPECT_EQ does not stop on failure, so the null test on list keeps a failed call from being
    // dereferenced here.
    for (DWORD i = 0; list && i < list->dwNumberOfItems; ++i) {
      out.emplace_back(list->ProfileInfo[i].strProfileName, list->ProfileInfo[i].dwFlags);
    }
    // The names were copied into std::wstring above, so the result does not depend on the list's
    // memory after this.
    WlanFreeMemory(list);
    return out;
  }
  // Widens byte by byte, which is right only for ASCII. A multi-byte UTF-8 character would turn
  // into several wrong wide characters.
  static std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }
};

TEST_F(ProfileTest, PerUserAndAllUserProfilesAreListedNewestFirstWithTheirFlags) {
  SetProfile(wlanprofiles_test::profileXml({.ssid = "Cafe"}), 0);
  SetProfile(wlanprofiles_test::profileXml({.ssid = "Party", .adhoc = true}), WLAN_PROFILE_USER);
  using Row = std::pair<std::wstring, DWORD>;
  EXPECT_EQ(List(), (std::vector<Row>{{L"Party", WLAN_PROFILE_USER}, {L"Cafe", 0}}));
  // Position 0 is the top of the list, so Cafe moves ahead of the newer Party.
  ASSERT_EQ(WlanSetProfilePosition(handle_, &kAdapterGuid, L"Cafe", 0, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(List(), (std::vector<Row>{{L"Cafe", 0}, {L"Party", WLAN_PROFILE_USER}}));
  LPCWSTR order[] = {L"Party", L"Cafe"};
  ASSERT_EQ(WlanSetProfileList(handle_, &kAdapterGuid, 2, order, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(List(), (std::vector<Row>{{L"Party", WLAN_PROFILE_USER}, {L"Cafe", 0}}));
  // Four calls changed the store: two sets, one move and one reorder. That gives the four "acm 15"
  // codes expected below, while the List() calls in between add none.
  sim::Clock::get().runUntilIdle();
  // Every change of the store is announced.
  EXPECT_EQ(Codes(), (std::vector<std::string>(4, "acm 15")));
}

TEST_F(ProfileTest, GetReturnsTheDocumentAsStoredAndDeleteRemovesIt) {
  std::string xml = wlanprofiles_test::profileXml({.ssid = "Cafe"});
  SetProfile(xml, WLAN_PROFILE_USER);
  LPWSTR got = nullptr;
  // 99 differs from WLAN_PROFILE_USER, so the comparison below passes only if the call wrote the
  // flags back.
  DWORD flags = 99;
  DWORD access = 0;
  ASSERT_EQ(WlanGetProfile(handle_, &kAdapterGuid, L"Cafe", nullptr, &got, &flags, &access), ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(got), Wide(xml));
  EXPECT_EQ(flags, DWORD{WLAN_PROFILE_USER});
  // Only the write bit is checked, as the mask may carry other access rights too.
  EXPECT_EQ(access & WLAN_WRITE_ACCESS, WLAN_WRITE_ACCESS);
  // Freed before the next call is handed the same pointer variable, which could otherwise lose the
  // buffer.
  WlanFreeMemory(got);
  EXPECT_EQ(WlanGetProfile(handle_, &kAdapterGuid, L"cafe", nullptr, &got, nullptr, nullptr), ERROR_NOT_FOUND)
      << "names are case-sensitive";
  ASSERT_EQ(WlanDeleteProfile(handle_, &kAdapterGuid, L"Cafe", nullptr), ERROR_SUCCESS);
  // A repeated delete reports the missing profile instead of succeeding quietly.
  EXPECT_EQ(WlanDeleteProfile(handle_, &kAdapterGuid, L"Cafe", nullptr), ERROR_NOT_FOUND);
  EXPECT_TRUE(List().empty());
}

TEST_F(ProfileTest, AnExistingProfileIsKeptUnlessOverwriteIsAsked) {
  std::wstring xml = Wide(wlanprofiles_test::profileXml({.ssid = "Cafe"}));
  DWORD reason = 0;
  ASSERT_EQ(WlanSetProfile(handle_, &kAdapterGuid, 0, xml.c_str(), nullptr, FALSE, nullptr, &reason), ERROR_SUCCESS);
  // The sixth argument is the overwrite switch. With FALSE even an identical document is refused,
  // and with TRUE the next call replaces the entry, so the list still holds one profile.
  EXPECT_EQ(WlanSetProfile(handle_, &kAdapterGuid, 0, xml.c_str(), nullptr, FALSE, nullptr, &reason),
            ERROR_ALREADY_EXISTS);
  EXPECT_EQ(WlanSetProfile(handle_, &kAdapterGuid, 0, xml.c_str(), nullptr, TRUE, nullptr, &reason), ERROR_SUCCESS);
  EXPECT_EQ(List().size(), 1u);
}

TEST_F(ProfileTest, AnInvalidDocumentIsRefusedWithThePublishedReason) {
  // The tag is never closed, so this fails as a document before any setting in it can be judged.
  std::wstring notXml = L"<WLANProfile";
  DWORD reason = 0;
  EXPECT_EQ(WlanSetProfile(handle_, &kAdapterGuid, 0, notXml.c_str(), nullptr, TRUE, nullptr, &reason),
            ERROR_BAD_PROFILE);
  EXPECT_EQ(reason, WLAN_REASON_CODE_INVALID_PROFILE_SCHEMA);
  // This document is well formed, but its passphrase has 5 characters where WPA2 needs at least 8,
  // so the reason is about key length and not the schema.
  std::wstring shortKey = Wide(wlanprofiles_test::profileXml(
      {.ssid = "Home", .authentication = "WPA2PSK", .encryption = "AES", .keyType = "passPhrase",
       .keyProtected = "false", .keyMaterial = "short"}));
  EXPECT_EQ(WlanSetProfile(handle_, &kAdapterGuid, 0, shortKey.c_str(), nullptr, TRUE, nullptr, &reason),
            ERROR_BAD_PROFILE);
  EXPECT_EQ(reason, WLAN_REASON_CODE_MSMSEC_PROFILE_PSK_LENGTH);
  // Both attempts asked for overwrite, and neither left a partial entry behind.
  EXPECT_TRUE(List().empty());
}

TEST_F(ProfileTest, SetChecksItsArguments) {
  std::wstring xml = Wide(wlanprofiles_test::profileXml({.ssid = "Cafe"}));
  DWORD reason = 0;
  // The reason pointer is required even though the document itself is acceptable.
  EXPECT_EQ(WlanSetProfile(handle_, &kAdapterGuid, 0, xml.c_str(), nullptr, TRUE, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WlanSetProfile(handle_, &kAdapterGuid, 0, nullptr, nullptr, TRUE, nullptr, &reason),
            ERROR_INVALID_PARAMETER);
  // The document and reason pointer are good here, so the refusal comes from the group policy flag
  // alone.
  EXPECT_EQ(WlanSetProfile(handle_, &kAdapterGuid, WLAN_PROFILE_GROUP_POLICY, xml.c_str(), nullptr, TRUE, nullptr,
                           &reason),
            ERROR_INVALID_PARAMETER);
  // No set above succeeded, so Cafe is not stored. The missing user data is still reported as a
  // bad parameter and not as an unknown profile, so arguments are checked first.
  EXPECT_EQ(WlanSetProfileEapXmlUserData(handle_, &kAdapterGuid, L"Cafe", 0, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST(KeyCheck, ThePassphraseDerivesTheIeee80211iKey) {
  // IEEE 802.11i-2004, H.4.1: "password" for the SSID "IEEE".
  auto psk = sim::KeyCheck::derivePsk("password", sim::Bytes{'I', 'E', 'E', 'E'});
  ASSERT_TRUE(psk);
  const sim::Bytes expected = {0xf4, 0x2c, 0x6f, 0xc5, 0x2d, 0xf0, 0xeb, 0xef, 0x9e, 0xbb, 0x4b,
                               0x90, 0xb3, 0x8a, 0x5f, 0x90, 0x2e, 0x83, 0xfe, 0x1b, 0x13, 0x5a,
                               0x70, 0xe2, 0x3a, 0xed, 0x76, 0x2e, 0x97, 0x10, 0xa1, 0x2e};
  EXPECT_EQ(*psk, expected);
}

TEST(KeyCheck, AProtectedKeyCannotBeCompared) {
  sim::AccessPoint ap;
  ap.ssid = {'H', 'o', 'm', 'e'};
  ap.security.passphrase = "amber-lantern-42";
  // The same key is compared twice with only isProtected changed, so the second result depends on
  // that flag and not on the text, which still equals the passphrase.
  sim::SharedKey key{"passPhrase", false, "amber-lantern-42"};
  EXPECT_TRUE(sim::KeyCheck::pskMatches(ap, key));
  key.isProtected = true;
  EXPECT_FALSE(sim::KeyCheck::pskMatches(ap, key));
}

// The key comes back in clear only to an administrator who asks for it; everyone else gets
// it protected, without an error, and can set that protected form back.
TEST_F(ProfileTest, GetHandsTheClearKeyOnlyToAnAdministratorWhoAsks) {
  const std::string passphrase = "amber-lantern-42";
  const std::string xml = wlanprofiles_test::profileXml({.ssid = "Home",
                                                         .authentication = "WPA2PSK",
                                                         .encryption = "AES",
                                                         .keyType = "passPhrase",
                                                         .keyProtected = "false",
                                                         .keyMaterial = passphrase});
  SetProfile(xml);
  // The flags argument is read and written by the call, so each request passes its own copy. The
  // lambda also expects success every time, which covers the case where the key is withheld: that
  // must not be an error.
  auto get = [&](DWORD flags) {
    LPWSTR got = nullptr;
    DWORD inOut = flags;
    EXPECT_EQ(WlanGetProfile(handle_, &kAdapterGuid, L"Home", nullptr, &got, &inOut, nullptr),
              ERROR_SUCCESS);
    std::wstring text = got ? got : L"";
    WlanFreeMemory(got);
    return text;
  };
  const std::wstring clearKey = Wide(passphrase);
  EXPECT_EQ(get(WLAN_PROFILE_GET_PLAINTEXT_KEY), Wide(xml));
  const std::wstring hidden = get(0);
  // Both checks are needed: the clear text must be gone, and the document must declare its key
  // protected so that it can be set back.
  EXPECT_EQ(hidden.find(clearKey), std::wstring::npos);
  EXPECT_NE(hidden.find(L"<protected>true</protected>"), std::wstring::npos);

  // The protected form set back is the same key.
  DWORD reason = 0;
  // Overwrite must be TRUE because Home is already stored.
  ASSERT_EQ(WlanSetProfile(handle_, &kAdapterGuid, 0, hidden.c_str(), nullptr, TRUE, nullptr,
                           &reason),
            ERROR_SUCCESS)
      << reason;
  // Reading the clear key again shows that the protected text was turned back into the original
  // passphrase and not stored as a new key.
  EXPECT_NE(get(WLAN_PROFILE_GET_PLAINTEXT_KEY).find(clearKey), std::wstring::npos);

  // A standard user asking for the clear key gets it protected.
  nlohmann::json scenario = wlantest::Scenario();
  scenario["os"]["user"]["token"] = "standard";
  // The user's token is part of the scenario, so the machine is built again and the profile set
  // once more before the same request is repeated.
  Build(scenario);
  SetProfile(xml);
  EXPECT_EQ(get(WLAN_PROFILE_GET_PLAINTEXT_KEY).find(clearKey), std::wstring::npos);
}

}  // namespace

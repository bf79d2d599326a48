/*
 * Tests how secrets are protected, opened and recognised by key name. ProtectProfileValue turns
 * clear text into lower-case hex bound to the signed-in user, and UnprotectProfileValue has three
 * outcomes: the clear text for an intact blob, an empty string for a blob that is damaged or
 * belongs to another user, and the input itself for text that is no blob.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "profiles/store/HexText.h"
#include "sim/core/Scenario.h"
#include "tests/profilestore/StoreFixture.h"

namespace {

class ProfileSecretTest : public StoreFixture {
 protected:
  // Starts from the embedded default each time, so only the user differs and earlier scenario
  // changes do not carry over.
  void signIn(const std::string& user) {
    nlohmann::json scenario = sim::Scenario::embeddedDefault();
    scenario["os"]["user"] = {{"name", user}, {"token", "administrator"}};
    sim::Scenario::set(scenario);
  }
};

TEST_F(ProfileSecretTest, ProtectedFormIsLowerCaseHexOfABlobThatGivesTheClearTextBack) {
  for (const char* clear : {"0123456789", "passphrase with spaces", "x",
                            "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"}) {
    const CString stored = ProtectProfileValue(clear);
    ASSERT_TRUE(hextext::IsHex(stored.str())) << clear;
    EXPECT_EQ(stored.str().find_first_of("ABCDEF"), std::string::npos);
    // The last input is itself 64 hex digits, so looking like hex does not show that a value was
    // protected; the clear text must be absent from the stored form.
    EXPECT_EQ(stored.Find(clear), -1);
    EXPECT_STREQ(UnprotectProfileValue(stored), clear);
  }
  EXPECT_STREQ(ProtectProfileValue(""), "");
  EXPECT_STREQ(UnprotectProfileValue(""), "");
  EXPECT_STREQ(UnprotectProfileValue(nullptr), "");
}

// Values of files from before protection, and values typed into a file by hand.
TEST_F(ProfileSecretTest, ValuesThatAreNoBlobOfOursAreTheirOwnClearText) {
  // Several of these are valid hex, so hex alone must not make a value count as a blob; otherwise
  // old keys would read as empty.
  for (const char* legacy :
       {"1234567890", "0102030405060708090a0b0c0d", "deadbeef", "my pass phrase", "abc",
        "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", "534b4450"}) {
    EXPECT_STREQ(UnprotectProfileValue(legacy), legacy);
  }
}

TEST_F(ProfileSecretTest, OurBlobThatDoesNotOpenIsNoSecretAtAll) {
  const CString stored = ProtectProfileValue("secret-psk");
  std::string altered = stored.str();
  // Swaps the last digit for a different one, so the text stays valid hex of the same length and
  // only the content is wrong.
  altered[altered.size() - 1] = altered.back() == '0' ? '1' : '0';
  EXPECT_STREQ(UnprotectProfileValue(altered.c_str()), "");

  // Another account cannot read it either.
  signIn("mallory");
  EXPECT_STREQ(UnprotectProfileValue(stored), "");
  // The same stored text opens again once its user is back, so the failed attempt changed nothing.
  signIn("skylet");
  EXPECT_STREQ(UnprotectProfileValue(stored), "secret-psk");
}

// A stored blob whose text was damaged is unreadable; it never turns into a clear key made
// of its own digits.
TEST_F(ProfileSecretTest, DamagedHexOfOurBlobIsUnreadableNotAClearKey) {
  const std::string stored = ProtectProfileValue("secret-psk").str();
  struct Damage {
    const char* what;
    std::string text;
  };
  std::string upper = stored;
  // The cast to unsigned char is needed because toupper is undefined for negative values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const Damage cases[] = {
      {"a digit lost", stored.substr(0, stored.size() - 1)},
      {"a digit that is none", stored.substr(0, 20) + "g" + stored.substr(21)},
      {"a blank inside", stored.substr(0, 30) + " " + stored.substr(30)},
      {"cut short", stored.substr(0, 40)},
      {"in upper case, cut", upper.substr(0, upper.size() - 3)},
  };
  for (const Damage& d : cases) {
    EXPECT_STREQ(UnprotectProfileValue(d.text.c_str()), "") << d.what;
  }
  // Upper case alone is no damage: the complete blob still opens, so the cut upper-case row fails
  // for its missing digits.
  EXPECT_STREQ(UnprotectProfileValue(upper.c_str()), "secret-psk");
}

TEST_F(ProfileSecretTest, ClearKeyOfAnOlderFileIsProtectedWhenSavedAgain) {
  putFile("_prof", "[Old]\r\nWEPKey1=1234567890\r\nWPAPSK=old passphrase\r\n");
  for (const char* key : {"WEPKey1", "WPAPSK"}) {
    // An old clear value passes through unprotecting unchanged, so one read and save path serves
    // both old and protected values.
    const CString clear = UnprotectProfileValue(read(kProfileFileProfiles, "Old", key).c_str());
    WriteProfileIni(kAdapter, kProfileFileProfiles, "Old", key, ProtectProfileValue(clear));
  }
  const std::string text = fileText("_prof");
  EXPECT_EQ(text.find("1234567890"), std::string::npos);
  EXPECT_EQ(text.find("old passphrase"), std::string::npos);
  EXPECT_STREQ(UnprotectProfileValue(read(kProfileFileProfiles, "Old", "WEPKey1").c_str()),
               "1234567890");
  char buffer[128];
  EXPECT_EQ(ReadProfileIniSecret(kAdapter, kProfileFileProfiles, "Old", "WPAPSK", buffer,
                                 sizeof buffer),
            14u);
  EXPECT_STREQ(buffer, "old passphrase");
}

TEST_F(ProfileSecretTest, SecretKeysAreKnownByName) {
  for (const char* key : {"WEPKey1", "WEPKey4", "WPAPSK", "Password", "TunnelPassword",
                          "LeapPassword", "Key", "PinCode"}) {
    EXPECT_TRUE(IsProfileSecretKey(key)) << key;
  }
  // "WEPKey1Type" and "KeyLength" begin with secret names yet are not secret, so a prefix match
  // would be wrong.
  for (const char* key : {"ID", "WEPKey1Type", "SSID", "KeyLength", "LeapUserName"}) {
    EXPECT_FALSE(IsProfileSecretKey(key)) << key;
  }
}

}  // namespace

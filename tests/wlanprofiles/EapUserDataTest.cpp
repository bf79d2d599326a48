// EAP user data: the credential documents the program writes are read as written, kept per
// user (or for all users) beside an 802.1X profile, and refused where they cannot apply.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/WinError.h"
#include "sim/core/MachineRoot.h"
#include "sim/wlanprofiles/ProfileStore.h"
#include "sim/wlanprofiles/WideText.h"
#include "tests/wlanprofiles/ProfileDocuments.h"

namespace wlanprofiles_test {
namespace {

using sim::ProfileStore;
using namespace sim::wlanreason;

// The store takes the interface as GUID text. No such device is set up here; the tests only need
// the same key in each call.
constexpr const char* kIf = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

std::wstring wide(const std::string& s) { return sim::widetext::fromUtf8(s); }

// The identity and password hold an ampersand, a blank and angle brackets, which the writer
// escapes; they must come back as the original characters. Method 25 is PEAP and 26 the MS-CHAP v2
// inside it. The username comes from tunnelIdentity, left at its default, and the identity becomes
// the routing identity.
TEST(EapUserData, PeapMschapV2CredentialsAreReadAsWritten) {
  WriterEap e;
  e.identity = "corp&co\\alice";
  e.tunnelPassword = "p@ss word<1>";
  const auto parsed = ProfileStore::parseEapUserData(wide(peapMschapCredentials(e)));
  ASSERT_EQ(parsed.error, ERROR_SUCCESS);
  const sim::EapUserCredentials& c = *parsed.credentials;
  EXPECT_EQ(c.methodType, 25u);
  EXPECT_EQ(c.innerMethodType, 26u);
  EXPECT_EQ(c.routingIdentity, "corp&co\\alice");
  EXPECT_EQ(c.username, "alice@example.net");
  EXPECT_EQ(c.password, "p@ss word<1>");
  EXPECT_EQ(c.logonDomain, "");
}

// Method 13 is EAP-TLS: the inner method when tunnelled in PEAP, the outer one when used alone,
// and then the inner type is 0. In both cases the hash comes back as the same hex text that was
// written.
TEST(EapUserData, TlsCredentialsCarryTheCertificateHash) {
  WriterEap e;
  const auto peap = ProfileStore::parseEapUserData(wide(peapTlsCredentials(e)));
  ASSERT_EQ(peap.error, ERROR_SUCCESS);
  EXPECT_EQ(peap.credentials->innerMethodType, 13u);
  EXPECT_EQ(peap.credentials->userCertHash, e.userCert);
  EXPECT_EQ(peap.credentials->tlsUsername, e.tunnelIdentity);

  const auto tls = ProfileStore::parseEapUserData(wide(eapTlsCredentials(e)));
  ASSERT_EQ(tls.error, ERROR_SUCCESS);
  EXPECT_EQ(tls.credentials->methodType, 13u);
  EXPECT_EQ(tls.credentials->innerMethodType, 0u);
  EXPECT_EQ(tls.credentials->userCertHash, e.userCert);
}

TEST(EapUserData, MalformedCredentialDocumentsAreRefused) {
  const std::string good = peapMschapCredentials({});
  // In order: no text, a truncated document, an outer type that contradicts the PEAP body, a
  // renamed start tag that no longer matches its end tag, an element PEAP does not have, non-hex
  // digits in the hash, and a root namespace short of one letter. Malformed XML and schema
  // violations give the same error and reason.
  const std::string cases[] = {
      "",
      good.substr(0, good.size() / 2),
      replaced(good, "<eapCommon:Type>25</eapCommon:Type>", "<eapCommon:Type>21</eapCommon:Type>"),
      replaced(good, "<MsChapV2:Password>", "<MsChapV2:Secret>"),
      replaced(good, "<MsPeap:RoutingIdentity>", "<MsPeap:LogonDomain></MsPeap:LogonDomain><MsPeap:RoutingIdentity>"),
      replaced(eapTlsCredentials({}), "<eapTls:UserCert>", "<eapTls:UserCert>zz"),
      replaced(good, "EapHostUserCredentials\" ", "EapHostUserCredential\" "),
  };
  for (const std::string& doc : cases) {
    const auto parsed = ProfileStore::parseEapUserData(wide(doc));
    EXPECT_EQ(parsed.error, ERROR_BAD_PROFILE) << doc;
    EXPECT_EQ(parsed.reason, kInvalidProfileSchema);
  }
}

// ProfileStore is a singleton, so each test gets its own machine root and a reload to keep the
// tests apart.
class EapUserDataStore : public ::testing::Test {
 protected:
  // The process id and test name keep parallel runs out of each other's directories, and leftovers
  // are removed first. The root must be set before the reload, which reads the profiles found
  // there.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("wlanprofiles-eap-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    sim::MachineRoot::set(root_);
    ProfileStore::get().reload();
  }
  // The reload drops credentials, which live only in memory and would otherwise outlast the
  // deleted directory.
  void TearDown() override {
    ProfileStore::get().reload();
    sim::MachineRoot::set({});
    std::filesystem::remove_all(root_);
  }

  // profileXml() writes the SSID as the profile name too, so the profile is later looked up by
  // this ssid. The profile is stored through alice, yet bob can read it as well, which the
  // fallback test needs.
  void addProfile(const std::string& ssid, const std::string& oneX) {
    WriterProfile p;
    p.ssid = ssid;
    p.authentication = "WPA2";
    p.encryption = "AES";
    p.useOneX = true;
    p.oneXContent = oneX;
    DWORD reason = 0;
    ASSERT_EQ(ProfileStore::get().set(kIf, "alice", true, wide(profileXml(p)), true, &reason),
              ERROR_SUCCESS)
        << reason;
  }

  std::filesystem::path root_;
};

// The shared credentials are stored after alice's own, and alice still gets hers: the user's own
// entry wins whatever the order. Bob has none and receives the shared ones.
TEST_F(EapUserDataStore, CredentialsArePerUserWithAnAllUsersFallback) {
  addProfile("Corp", peapMschapConfig({}));
  WriterEap alice;
  alice.tunnelPassword = "alice-pw";
  WriterEap everyone;
  everyone.tunnelPassword = "shared-pw";
  auto& store = ProfileStore::get();
  ASSERT_EQ(store.setEapUserData(kIf, "alice", L"Corp", false, wide(peapMschapCredentials(alice))),
            ERROR_SUCCESS);
  ASSERT_EQ(store.setEapUserData(kIf, "alice", L"Corp", true, wide(peapMschapCredentials(everyone))),
            ERROR_SUCCESS);

  sim::StoredProfile p;
  ASSERT_EQ(store.get(kIf, "alice", L"Corp", &p), ERROR_SUCCESS);
  ASSERT_TRUE(p.eapUserData);
  EXPECT_EQ(p.eapUserData->password, "alice-pw");
  ASSERT_EQ(store.get(kIf, "bob", L"Corp", &p), ERROR_SUCCESS);
  ASSERT_TRUE(p.eapUserData);
  EXPECT_EQ(p.eapUserData->password, "shared-pw");
}

TEST_F(EapUserDataStore, CredentialsStayInMemoryOnly) {
  addProfile("Corp", peapMschapConfig({}));
  WriterEap e;
  e.tunnelPassword = "never-on-disk-42";
  ASSERT_EQ(ProfileStore::get().setEapUserData(kIf, "alice", L"Corp", false,
                                               wide(peapMschapCredentials(e))),
            ERROR_SUCCESS);
  // Searches each file under the machine root for the password as plain bytes, including whatever
  // addProfile() caused to be written.
  for (const auto& f : std::filesystem::recursive_directory_iterator(root_)) {
    if (!f.is_regular_file()) continue;
    const auto bytes = sim::ReadWholeFile(f.path());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->find("never-on-disk-42"), std::string::npos) << f.path();
  }
  // After the reload the profile is still found, as it comes from disk, while its credentials are
  // gone.
  ProfileStore::get().reload();
  sim::StoredProfile p;
  ASSERT_EQ(ProfileStore::get().get(kIf, "alice", L"Corp", &p), ERROR_SUCCESS);
  EXPECT_FALSE(p.eapUserData);
}

// One refusal for each kind of mismatch: an unknown profile, a profile without 802.1X, the wrong
// outer method, the wrong inner method and unreadable XML. The last call stores a matching
// document in the Tls profile, so the refusal just before it was due to the text and not the
// profile.
TEST_F(EapUserDataStore, CredentialsMustFitTheProfile) {
  addProfile("Peap", peapMschapConfig({}));
  addProfile("Tls", eapTlsConfig({}));
  WriterProfile personal;
  personal.ssid = "Home";
  personal.authentication = "WPA2PSK";
  personal.encryption = "AES";
  // A pre-shared key profile has no OneX part, so there is nothing EAP credentials could apply to.
  // The result is ERROR_NOT_SUPPORTED, not a complaint about the document.
  personal.keyType = "passPhrase";
  personal.keyProtected = "false";
  personal.keyMaterial = "home-passphrase";
  DWORD reason = 0;
  ASSERT_EQ(ProfileStore::get().set(kIf, "alice", true, wide(profileXml(personal)), true, &reason),
            ERROR_SUCCESS);
  auto& store = ProfileStore::get();

  EXPECT_EQ(store.setEapUserData(kIf, "alice", L"Missing", false, wide(eapTlsCredentials({}))),
            ERROR_NOT_FOUND);
  EXPECT_EQ(store.setEapUserData(kIf, "alice", L"Home", false, wide(eapTlsCredentials({}))),
            ERROR_NOT_SUPPORTED);
  EXPECT_EQ(store.setEapUserData(kIf, "alice", L"Peap", false, wide(eapTlsCredentials({})), &reason),
            ERROR_BAD_PROFILE);
  EXPECT_EQ(store.setEapUserData(kIf, "alice", L"Peap", false, wide(peapTlsCredentials({}))),
            ERROR_BAD_PROFILE);  // PEAP, but for the other inner method
  EXPECT_EQ(store.setEapUserData(kIf, "alice", L"Tls", false, wide("<broken"), &reason),
            ERROR_BAD_PROFILE);
  EXPECT_EQ(reason, kInvalidProfileSchema);
  EXPECT_EQ(store.setEapUserData(kIf, "alice", L"Tls", false, wide(eapTlsCredentials({}))),
            ERROR_SUCCESS);
}

}  // namespace
}  // namespace wlanprofiles_test

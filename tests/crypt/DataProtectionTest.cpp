/*
 * Runs CryptProtectData and CryptUnprotectData against key files kept under a temporary machine
 * root. The fixture sets the root and signs in a user, both process-wide, and this has to come
 * before the first call that needs a key. Two wrappers turn the calls into byte-vector functions
 * and free what they return. Between protecting and unprotecting, the tests switch users, alter
 * the blob or damage the key file, then check the result, the last error and the file itself. The
 * final test covers only the mapping from an owner to a file name.
 */
#include "platform/crypt/DataProtection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/WinError.h"
#include "platform/crypt/ProtectionKey.h"
#include "platform/kernel/GlobalMemory.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<BYTE>;

class DataProtectionTest : public ::testing::Test {
 protected:
  // The root is checked before it is installed, so that an empty path is not taken for the test's
  // folder. Alice is the user unless a test signs in someone else, which is why the tests look for
  // the key of "user:alice".
  void SetUp() override {
    root_ = testsupport::MakeTempDir("skylet-crypt");
    ASSERT_FALSE(root_.empty());
    sim::MachineRoot::set(root_);
    SignIn("alice");
  }
  // The global root is reset before its folder goes. With the error_code overload, a failed
  // removal does not throw out of the teardown.
  void TearDown() override {
    sim::MachineRoot::set({});
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Replaces the whole scenario, not just the name, and the change lasts until the next call. Key
  // files do not depend on it: Alice's key stays on disk while Bob is signed in.
  static void SignIn(const std::string& user) {
    sim::Scenario::set(nlohmann::json{{"os", {{"user", {{"name", user}}}}}});
  }

  // Protects and hands back the blob's bytes (the output freed as the program frees it).
  static bool Protect(const Bytes& clear, Bytes& blob, DWORD flags = 0,
                      const Bytes* entropy = nullptr, LPCWSTR description = nullptr) {
    // DATA_BLOB has only a non-const pointer, hence the cast on input data.
    DATA_BLOB in{static_cast<DWORD>(clear.size()), const_cast<BYTE*>(clear.data())};
    DATA_BLOB ent{};
    if (entropy != nullptr) ent = {static_cast<DWORD>(entropy->size()), const_cast<BYTE*>(entropy->data())};
    DATA_BLOB out{};
    // Without entropy a null pointer is passed, not a pointer to an empty blob.
    if (!CryptProtectData(&in, description, entropy ? &ent : nullptr, nullptr, nullptr, flags, &out)) {
      // On failure the caller's blob keeps its old contents and there is nothing to free.
      return false;
    }
    blob.assign(out.pbData, out.pbData + out.cbData);
    // LocalFree answers null when it has freed the block, and the handle itself when it has not.
    EXPECT_EQ(LocalFree(out.pbData), nullptr);
    return true;
  }

  static bool Unprotect(const Bytes& blob, Bytes& clear, const Bytes* entropy = nullptr,
                        std::wstring* description = nullptr) {
    DATA_BLOB in{static_cast<DWORD>(blob.size()), const_cast<BYTE*>(blob.data())};
    DATA_BLOB ent{};
    if (entropy != nullptr) ent = {static_cast<DWORD>(entropy->size()), const_cast<BYTE*>(entropy->data())};
    DATA_BLOB out{};
    LPWSTR desc = nullptr;
    // A description is requested only if the caller wants one, so most tests also cover the call
    // with a null description pointer.
    if (!CryptUnprotectData(&in, description ? &desc : nullptr, entropy ? &ent : nullptr, nullptr,
                            nullptr, 0, &out)) {
      return false;
    }
    clear.assign(out.pbData, out.pbData + out.cbData);
    EXPECT_EQ(LocalFree(out.pbData), nullptr);
    // The description is a second allocation with its own LocalFree, copied out before it is
    // freed. The string assignment needs a non-null pointer, so a blob protected without a
    // description still has to yield an empty string.
    if (description != nullptr) {
      *description = desc;
      EXPECT_EQ(LocalFree(desc), nullptr);
    }
    return true;
  }

  // For "user:alice" this gives keys/user%3Aalice.key under the root.
  fs::path KeyFile(const std::string& owner) const {
    return root_ / "keys" / ProtectionKey::fileName(owner);
  }

  fs::path root_;
};

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST_F(DataProtectionTest, RoundTripsAnySize) {
  // Covers empty input, sizes on and next to 16 and 64, and one much longer.
  for (std::size_t n : {0u, 1u, 5u, 13u, 16u, 17u, 63u, 64u, 1000u}) {
    Bytes clear(n);
    // A byte pattern without runs: 1, 8, 15 and so on, wrapping at i = 37, where 260 becomes 4.
    for (std::size_t i = 0; i < n; ++i) clear[i] = static_cast<BYTE>(i * 7 + 1);
    Bytes blob;
    ASSERT_TRUE(Protect(clear, blob)) << n;
    // Holds for empty input too, so even that gives a blob with bytes in it.
    EXPECT_GT(blob.size(), clear.size());
    // A shorter run could turn up in the blob by chance, and std::search finds an empty one at
    // once, which would fail the check for size 0.
    if (n >= 5) {
      EXPECT_EQ(std::search(blob.begin(), blob.end(), clear.begin(), clear.end()), blob.end())
          << "clear bytes visible in the blob, size " << n;
    }
    Bytes back;
    ASSERT_TRUE(Unprotect(blob, back)) << n;
    EXPECT_EQ(back, clear) << n;
  }
}

TEST_F(DataProtectionTest, SameDataGivesADifferentBlobEachTime) {
  Bytes a;
  Bytes b;
  ASSERT_TRUE(Protect(Text("secret"), a));
  ASSERT_TRUE(Protect(Text("secret"), b));
  // Equal blobs would reveal that two stored values are the same.
  EXPECT_NE(a, b);
}

TEST_F(DataProtectionTest, KeyIsCreatedOnceWithMode0600) {
  Bytes blob;
  ASSERT_TRUE(Protect(Text("x"), blob));
  const fs::path key = KeyFile("user:alice");
  ASSERT_TRUE(fs::exists(key));
  struct stat st {};
  ASSERT_EQ(stat(key.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string before = *sim::ReadWholeFile(key);
  ASSERT_TRUE(Protect(Text("y"), blob));
  // The second Protect has to reuse the key, or the first blob could no longer be opened.
  EXPECT_EQ(*sim::ReadWholeFile(key), before);
  // Nothing else is left behind in the folder but the record that the key was issued.
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(root_ / "keys")) files.push_back(e.path().filename());
  // A directory is listed in no particular order.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{key.filename().string(),
                                             key.filename().string() + ".issued"}));
}

TEST_F(DataProtectionTest, AnotherUsersBlobDoesNotUnprotect) {
  Bytes blob;
  ASSERT_TRUE(Protect(Text("alice's key"), blob));
  SignIn("bob");
  Bytes clear;
  EXPECT_FALSE(Unprotect(blob, clear));
  // The blob is well formed but belongs to another key, so the error differs from the
  // ERROR_INVALID_DATA given for bytes that are no blob at all.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_BAD_KEY_STATE));
  // Bob's own data works, and Alice's blob still does for Alice.
  Bytes bobs;
  ASSERT_TRUE(Protect(Text("bob's"), bobs));
  ASSERT_TRUE(Unprotect(bobs, clear));
  SignIn("alice");
  ASSERT_TRUE(Unprotect(blob, clear));
  EXPECT_EQ(clear, Text("alice's key"));
  // The same refusal in the other direction, now that both users have a key.
  EXPECT_FALSE(Unprotect(bobs, clear));
}

TEST_F(DataProtectionTest, LocalMachineBlobsServeEveryUser) {
  Bytes blob;
  // The flag is given only here. Unprotect passes 0, so the choice of the machine key has to
  // follow from the blob.
  ASSERT_TRUE(Protect(Text("shared"), blob, CRYPTPROTECT_LOCAL_MACHINE));
  SignIn("bob");
  Bytes clear;
  ASSERT_TRUE(Unprotect(blob, clear));
  EXPECT_EQ(clear, Text("shared"));
}

// The profile store takes any value that does not unprotect as clear text: clear values that
// happen to be hex text, decoded to bytes, must never unprotect.
TEST_F(DataProtectionTest, ClearHexTextNeverUnprotects) {
  // The first case is an empty value, which must be refused like the others.
  const Bytes cases[] = {
      {},
      {0x01, 0x23, 0x45, 0x67, 0x89},                    // a 40-bit WEP key
      Bytes(13, 0xAB),                                   // a 104-bit WEP key
      Bytes(32, 0x00),                                   // a 64-digit PSK of zeros
      Text("0123456789abcdef0123456789abcdef0123456789"),  // hex text itself as bytes
      Bytes(200, 0xFF),
  };
  for (const Bytes& c : cases) {
    Bytes clear;
    EXPECT_FALSE(Unprotect(c, clear)) << "size " << c.size();
    // The error matters as much as the refusal: it says that this is no blob, not that a key is
    // wrong.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << "size " << c.size();
  }
}

TEST_F(DataProtectionTest, AnyAlteredByteFails) {
  Bytes blob;
  ASSERT_TRUE(Protect(Text("pass phrase"), blob));
  // Flips the lowest bit of one byte at a time in a fresh copy, so each position has to be covered
  // by the check, including those that hold no protected data.
  for (std::size_t i = 0; i < blob.size(); ++i) {
    Bytes bad = blob;
    bad[i] ^= 0x01;
    Bytes clear;
    ASSERT_FALSE(Unprotect(bad, clear)) << "byte " << i;
  }
  Bytes clear;
  // The length is covered as well: one byte less or one zero byte more is refused.
  ASSERT_FALSE(Unprotect(Bytes(blob.begin(), blob.end() - 1), clear));  // cut short
  Bytes longer = blob;
  longer.push_back(0);
  ASSERT_FALSE(Unprotect(longer, clear));
}

TEST_F(DataProtectionTest, EntropyMustMatch) {
  const Bytes entropy = Text("salt");
  // Same length and only the last letter different, so comparing sizes would not be enough.
  const Bytes other = Text("salz");
  Bytes blob;
  ASSERT_TRUE(Protect(Text("v"), blob, 0, &entropy));
  Bytes clear;
  // Leaving the entropy out fails just like giving the wrong one.
  EXPECT_FALSE(Unprotect(blob, clear));
  EXPECT_FALSE(Unprotect(blob, clear, &other));
  ASSERT_TRUE(Unprotect(blob, clear, &entropy));
  EXPECT_EQ(clear, Text("v"));
}

TEST_F(DataProtectionTest, DescriptionComesBack) {
  Bytes blob;
  ASSERT_TRUE(Protect(Text("v"), blob, 0, nullptr, L"WPA key"));
  Bytes clear;
  std::wstring description;
  ASSERT_TRUE(Unprotect(blob, clear, nullptr, &description));
  EXPECT_EQ(description, L"WPA key");
  EXPECT_EQ(clear, Text("v"));
  // With no description given, the result is an empty string, not a failure and not the text from
  // the previous blob.
  ASSERT_TRUE(Protect(Text("w"), blob));
  ASSERT_TRUE(Unprotect(blob, clear, nullptr, &description));
  EXPECT_EQ(description, L"");
}

TEST_F(DataProtectionTest, MissingArgumentsAreInvalidParameters) {
  BYTE byte = 1;
  DATA_BLOB in{1, &byte};
  DATA_BLOB out{};
  // Claims four bytes but points nowhere, unlike an empty blob, where the size is 0.
  DATA_BLOB noBytes{4, nullptr};
  EXPECT_FALSE(CryptProtectData(nullptr, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(CryptProtectData(&noBytes, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(CryptUnprotectData(nullptr, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(CryptUnprotectData(&noBytes, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // None of the refused calls has set an output pointer, so a caller has nothing to free.
  EXPECT_EQ(out.pbData, nullptr);
}

TEST_F(DataProtectionTest, ACorruptKeyFileIsNeverReplaced) {
  Bytes blob;
  ASSERT_TRUE(Protect(Text("x"), blob));
  const fs::path key = KeyFile("user:alice");
  // Written with mode 0600, so that only the contents are at fault and not the permissions.
  ASSERT_TRUE(sim::WriteFileAtomic(key, "not a key", 0600));
  Bytes clear;
  EXPECT_FALSE(Unprotect(blob, clear));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_FAIL));
  // Protecting is refused too. A new key in place of the unreadable one would cut off the values
  // protected under the old key for good.
  EXPECT_FALSE(Protect(Text("y"), blob));
  EXPECT_EQ(*sim::ReadWholeFile(key), "not a key");
}

// Each of these is the user's to decide: the key is neither made again nor replaced, the
// values protected under it are left alone, and the reason is on stderr.
TEST_F(DataProtectionTest, KeyProblemsAreReportedAndNeverMendedBehindTheUsersBack) {
  // The damage is done to the key file after a first Protect. The reported word is looked for both
  // on stderr and in lastProblem().
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    bool stillProtects;
    const char* reported;
  };
  const Case cases[] = {
      {"missing after it was issued", [](const fs::path& k) { fs::remove(k); }, false, "missing"},
      {"a key of the wrong size",
       [](const fs::path& k) {
         // Drops the last byte but keeps the mode, so the size is the only thing wrong.
         std::string bytes = *sim::ReadWholeFile(k);
         ASSERT_TRUE(sim::WriteFileAtomic(k, bytes.substr(0, bytes.size() - 1), 0600));
       },
       false, "damaged"},
      {"open to other users", [](const fs::path& k) { ::chmod(k.c_str(), 0644); }, true,
       "other users"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an undamaged key in a new folder, so the fixture is restarted by hand. The
    // framework's own TearDown then clears up after the last case.
    TearDown();
    SetUp();
    Bytes blob;
    ASSERT_TRUE(Protect(Text("secret"), blob));
    const fs::path key = KeyFile("user:alice");
    c.damage(key);
    // Recorded after the damage, because that is the state the calls must leave as they found it.
    const bool existed = fs::exists(key);
    const std::string left = existed ? *sim::ReadWholeFile(key) : std::string();
    ::testing::internal::CaptureStderr();
    // Both calls run inside one capture, which is what lets the single-line check below tell one
    // report per problem from one per call.
    Bytes again;
    EXPECT_EQ(Protect(Text("other"), again), c.stillProtects);
    Bytes clear;
    EXPECT_EQ(Unprotect(blob, clear), c.stillProtects);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.reported), std::string::npos) << err;
    EXPECT_NE(ProtectionKey::lastProblem().find(c.reported), std::string::npos);
    // Once per problem, not once per call.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    // For the removed key this means that it is still absent.
    ASSERT_EQ(fs::exists(key), existed);
    if (existed) {
      EXPECT_EQ(*sim::ReadWholeFile(key), left);
    }
  }
}

TEST_F(DataProtectionTest, AKeyThatWasNeverIssuedIsMadeQuietly) {
  ::testing::internal::CaptureStderr();
  Bytes blob;
  // Here the folder holds no .issued record, so an absent key is an ordinary first use. With the
  // record present, the same absence is reported and refused.
  EXPECT_TRUE(Protect(Text("first"), blob));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(DataProtectionTest, ConcurrentFirstUseAgreesOnOneKey) {
  constexpr int kThreads = 8;
  // Sized before the threads start: each one writes only its own element, and the vector does not
  // reallocate under them.
  std::vector<Bytes> blobs(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // All threads may find no key and try to create it. A Protect that fails leaves its blob
    // empty, which the loop below then catches.
    threads.emplace_back([&blobs, i] { Protect(Text("v" + std::to_string(i)), blobs[i]); });
  }
  for (auto& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    Bytes clear;
    // Had two threads protected under different keys, the blobs of the one that lost would not
    // open here.
    ASSERT_TRUE(Unprotect(blobs[i], clear)) << i;
    EXPECT_EQ(clear, Text("v" + std::to_string(i)));
  }
}

// Characters such as ':', '/', '\' and '.' become a percent sign and two hex digits. With the dot
// escaped too, ".." cannot survive as a path step. The machine's file has no "user%3A" prefix, so
// no user name can collide with it.
TEST(ProtectionKeyFileName, NoOwnerReachesOutsideTheKeysFolder) {
  struct Case {
    const char* owner;
    const char* file;
  };
  const Case cases[] = {
      {"user:alice", "user%3Aalice.key"},
      {"user:../../etc/passwd", "user%3A%2E%2E%2F%2E%2E%2Fetc%2Fpasswd.key"},
      {"machine", "machine.key"},
      {"user:Dom\\Me", "user%3ADom%5CMe.key"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProtectionKey::fileName(c.owner), c.file);
}

}  // namespace

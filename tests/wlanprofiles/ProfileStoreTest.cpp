// The store keeps each interface's preference list: new profiles first, overwritten ones in
// place, per-user profiles beside the all-user ones, all of it surviving a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "platform/base/WinError.h"
#include "sim/core/MachineRoot.h"
#include "sim/wlanprofiles/ProfileStore.h"
#include "sim/wlanprofiles/StoreLimits.h"
#include "sim/wlanprofiles/WideText.h"
#include "tests/wlanprofiles/ProfileDocuments.h"

namespace wlanprofiles_test {
namespace {

using sim::ProfileStore;
using namespace sim::wlanreason;

// Tests that open the store's file use this same text as the folder name below wlansvc/profiles,
// so it has to be a name the store puts on disk unchanged.
constexpr const char* kIf = "{6B4C0F2A-1D3E-4F5A-8B9C-0D1E2F3A4B5C}";

// The passphrase decides more than the key: without one the profile keeps the writer's defaults,
// which the store reads back as "open", and with one it becomes WPA2PSK with AES. Tests rely on
// this to tell two documents of the same name apart by parsed.authentication alone.
std::wstring doc(const std::string& ssid, const std::string& passphrase = "") {
  WriterProfile p;
  p.ssid = ssid;
  if (!passphrase.empty()) {
    p.authentication = "WPA2PSK";
    p.encryption = "AES";
    p.keyType = "passPhrase";
    p.keyProtected = "false";
    p.keyMaterial = passphrase;
  }
  return sim::widetext::fromUtf8(profileXml(p));
}

// Reduces a list to its names so that one comparison checks both which profiles are visible and
// their order.
std::vector<std::wstring> names(const std::vector<sim::StoredProfile>& list) {
  std::vector<std::wstring> out;
  for (const auto& p : list) out.push_back(p.name);
  return out;
}

class ProfileStoreTest : public ::testing::Test {
 protected:
  // The process id and the test name give every case a folder of its own, so parallel runs do not
  // meet. Removing it first clears what an earlier process with the same id left behind. The root
  // must be set before the reload, since the store is one shared object that would otherwise still
  // show another test's profiles.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("wlanprofiles-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    sim::MachineRoot::set(root_);
    store().reload();
  }
  // The store outlives the fixture, so its loaded state is dropped here along with the folder;
  // otherwise the next user of the singleton would start with these profiles.
  void TearDown() override {
    store().reload();
    sim::MachineRoot::set({});
    std::filesystem::remove_all(root_);
  }
  static ProfileStore& store() { return ProfileStore::get(); }

  DWORD set(const std::wstring& xml, bool allUsers = true, const char* user = "alice",
            bool overwrite = true) {
    // The start value is none the store should report on success, so the check below shows that it
    // really wrote kSuccess. On failure the reason is not looked at; tests that care about it call
    // store().set themselves.
    DWORD reason = 0xFFFFFFFF;
    const DWORD error = store().set(kIf, user, allUsers, xml, overwrite, &reason);
    if (error == ERROR_SUCCESS) {
      EXPECT_EQ(reason, kSuccess);
    }
    return error;
  }

  std::filesystem::path root_;
};

TEST_F(ProfileStoreTest, RefusedProfileReportsReasonAndChangesNothing) {
  ASSERT_EQ(set(doc("Keep")), ERROR_SUCCESS);
  DWORD reason = 0;
  // "short" has 5 characters and a WPA passphrase needs at least 8, so the document is well formed
  // but its key is not. Overwrite is on, which leaves the key as the cause of the refusal.
  EXPECT_EQ(store().set(kIf, "alice", true, doc("Bad", "short"), true, &reason), ERROR_BAD_PROFILE);
  EXPECT_EQ(reason, kMsmSecProfilePskLength);
  EXPECT_EQ(names(store().list(kIf, "alice")), std::vector<std::wstring>({L"Keep"}));
}

// Three sets build the list as A, then B A, then C B A. Overwriting B must leave it at index 1
// instead of moving it to the front as a new profile would be.
TEST_F(ProfileStoreTest, NewProfilesGoFirstAndOverwrittenOnesKeepTheirPlace) {
  ASSERT_EQ(set(doc("A")), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("B")), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("C")), ERROR_SUCCESS);
  EXPECT_EQ(names(store().list(kIf, "alice")), std::vector<std::wstring>({L"C", L"B", L"A"}));

  // The new document turns B from open to WPA2PSK, so the checks below can tell replaced content
  // from a set that merely reported success.
  ASSERT_EQ(set(doc("B", "new-passphrase")), ERROR_SUCCESS);
  EXPECT_EQ(names(store().list(kIf, "alice")), std::vector<std::wstring>({L"C", L"B", L"A"}));
  sim::StoredProfile b;
  ASSERT_EQ(store().get(kIf, "alice", L"B", &b), ERROR_SUCCESS);
  EXPECT_EQ(b.parsed.authentication, "WPA2PSK");
  EXPECT_EQ(b.xml, doc("B", "new-passphrase"));
}

TEST_F(ProfileStoreTest, WithoutOverwriteAnExistingNameIsRefused) {
  ASSERT_EQ(set(doc("A")), ERROR_SUCCESS);
  // The refused document carries a passphrase, so finding "open" afterwards proves that the first
  // profile was left untouched.
  EXPECT_EQ(set(doc("A", "other-passphrase"), true, "alice", false), ERROR_ALREADY_EXISTS);
  sim::StoredProfile a;
  ASSERT_EQ(store().get(kIf, "alice", L"A", &a), ERROR_SUCCESS);
  EXPECT_EQ(a.parsed.authentication, "open");
}

// Overwrite is on in all four sets, so the refusals come from the kind of the existing profile and
// not from the flag. Both directions are tried: per-user over all-user, and all-user over
// per-user.
TEST_F(ProfileStoreTest, OverwriteAcrossProfileKindsIsRefused) {
  ASSERT_EQ(set(doc("Shared"), true), ERROR_SUCCESS);
  EXPECT_EQ(set(doc("Shared"), false, "alice"), ERROR_ALREADY_EXISTS);
  ASSERT_EQ(set(doc("Mine"), false, "alice"), ERROR_SUCCESS);
  EXPECT_EQ(set(doc("Mine"), true), ERROR_ALREADY_EXISTS);
}

TEST_F(ProfileStoreTest, PerUserProfilesAreSeenOnlyByTheirOwner) {
  ASSERT_EQ(set(doc("Everyone"), true), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("AliceOnly"), false, "alice"), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("BobOnly"), false, "bob"), ERROR_SUCCESS);
  // Two users may each keep a profile of the same name.
  ASSERT_EQ(set(doc("Twin"), false, "alice"), ERROR_SUCCESS);
  // Bob's Twin has a passphrase and alice's has none, so the authentication read back further down
  // shows whose profile was returned.
  ASSERT_EQ(set(doc("Twin", "bobs-passphrase"), false, "bob"), ERROR_SUCCESS);

  // Newest first, the five sets give Twin of bob, Twin of alice, BobOnly, AliceOnly, Everyone.
  // Each user's list is that order with the other user's profiles left out, so all-user and
  // per-user entries share one ranking.
  EXPECT_EQ(names(store().list(kIf, "alice")),
            std::vector<std::wstring>({L"Twin", L"AliceOnly", L"Everyone"}));
  EXPECT_EQ(names(store().list(kIf, "bob")),
            std::vector<std::wstring>({L"Twin", L"BobOnly", L"Everyone"}));
  // A null output makes get a plain existence check. Another user's profile is answered as not
  // found, the same as a name that does not exist at all, and remove must agree with get on this.
  EXPECT_EQ(store().get(kIf, "bob", L"AliceOnly", nullptr), ERROR_NOT_FOUND);
  EXPECT_EQ(store().remove(kIf, "bob", L"AliceOnly"), ERROR_NOT_FOUND);

  sim::StoredProfile twin;
  ASSERT_EQ(store().get(kIf, "bob", L"Twin", &twin), ERROR_SUCCESS);
  EXPECT_FALSE(twin.allUsers);
  EXPECT_EQ(twin.user, "bob");
  EXPECT_EQ(twin.parsed.authentication, "WPA2PSK");
  ASSERT_EQ(store().remove(kIf, "bob", L"Twin"), ERROR_SUCCESS);
  // Removing by name has to match the owner too: with bob's Twin gone, alice's profile of the same
  // name is still there.
  EXPECT_EQ(store().get(kIf, "alice", L"Twin", nullptr), ERROR_SUCCESS);
}

TEST_F(ProfileStoreTest, NamesAreCaseSensitive) {
  ASSERT_EQ(set(doc("Home")), ERROR_SUCCESS);
  EXPECT_EQ(store().get(kIf, "alice", L"home", nullptr), ERROR_NOT_FOUND);
  // Overwrite is off here, so success means that "home" was taken as a new name and did not
  // collide with "Home".
  ASSERT_EQ(set(doc("home"), true, "alice", false), ERROR_SUCCESS);
  EXPECT_EQ(store().list(kIf, "alice").size(), 2u);
}

TEST_F(ProfileStoreTest, PositionsCountInTheUsersView) {
  ASSERT_EQ(set(doc("A")), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("BobsHidden"), false, "bob"), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("B")), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("C")), ERROR_SUCCESS);
  // alice sees C B A; bob sees C B BobsHidden A.
  ASSERT_EQ(store().setPosition(kIf, "alice", L"A", 0), ERROR_SUCCESS);
  // A moved from index 2 to index 0 and the other two kept their order.
  EXPECT_EQ(names(store().list(kIf, "alice")), std::vector<std::wstring>({L"A", L"C", L"B"}));
  // A position past the end is not an error but means last: 99 in a view of three puts A at index
  // 2.
  ASSERT_EQ(store().setPosition(kIf, "alice", L"A", 99), ERROR_SUCCESS);
  EXPECT_EQ(names(store().list(kIf, "alice")), std::vector<std::wstring>({L"C", L"B", L"A"}));
  // Alice's moves are counted without the entry she cannot see, yet they act on the shared order.
  // Moving A to her end puts it behind BobsHidden as well, so bob's list is as it was before both
  // moves.
  EXPECT_EQ(names(store().list(kIf, "bob")),
            std::vector<std::wstring>({L"C", L"B", L"BobsHidden", L"A"}));
  // The position is the index the profile has afterwards: taking C out of C B A leaves B A, and
  // putting it in at 1 gives B C A.
  ASSERT_EQ(store().setPosition(kIf, "alice", L"C", 1), ERROR_SUCCESS);
  EXPECT_EQ(names(store().list(kIf, "alice")), std::vector<std::wstring>({L"B", L"C", L"A"}));
  EXPECT_EQ(store().setPosition(kIf, "alice", L"Nope", 0), ERROR_NOT_FOUND);
}

TEST_F(ProfileStoreTest, SetListNeedsEveryVisibleProfileOnce) {
  ASSERT_EQ(set(doc("A")), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("B")), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("Mine"), false, "alice"), ERROR_SUCCESS);
  // Two names for three visible profiles: Mine is missing, and the list is refused rather than
  // completed.
  EXPECT_EQ(store().setList(kIf, "alice", {L"A", L"B"}), ERROR_INVALID_PARAMETER);
  // The count is right this time, but A stands twice and B is missing, so comparing lengths alone
  // would not be enough.
  EXPECT_EQ(store().setList(kIf, "alice", {L"A", L"A", L"Mine"}), ERROR_INVALID_PARAMETER);
  // Three different names of which one is unknown get their own error, which tells a wrong name
  // from an incomplete list.
  EXPECT_EQ(store().setList(kIf, "alice", {L"A", L"B", L"Ghost"}), ERROR_NOT_FOUND);
  // Mine goes from first to last, behind the all-user profiles, so a per-user profile has no fixed
  // place relative to them.
  ASSERT_EQ(store().setList(kIf, "alice", {L"A", L"B", L"Mine"}), ERROR_SUCCESS);
  EXPECT_EQ(names(store().list(kIf, "alice")), std::vector<std::wstring>({L"A", L"B", L"Mine"}));
}

TEST_F(ProfileStoreTest, InterfacesHaveTheirOwnLists) {
  ASSERT_EQ(set(doc("A")), ERROR_SUCCESS);
  EXPECT_TRUE(store().list("{00000000-0000-0000-0000-000000000001}", "alice").empty());
  DWORD reason = 0;
  // An empty interface name is refused before anything is stored. The call bypasses the helper
  // because that one always passes kIf.
  EXPECT_EQ(store().set("", "alice", true, doc("A"), true, &reason), ERROR_INVALID_PARAMETER);
}

TEST_F(ProfileStoreTest, ProfilesAndOrderSurviveARestart) {
  ASSERT_EQ(set(doc("A")), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("Mine", "persisted-pass"), false, "alice"), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("B")), ERROR_SUCCESS);
  // The sets leave B Mine A, and this makes it A B Mine. That is neither the order of insertion
  // nor its reverse, so a reload that rebuilt the list from either would be noticed.
  ASSERT_EQ(store().setPosition(kIf, "alice", L"A", 0), ERROR_SUCCESS);
  const auto before = store().list(kIf, "alice");

  // Stands in for the restart: the list that follows has to come from the file.
  store().reload();
  const auto after = store().list(kIf, "alice");
  ASSERT_EQ(names(after), names(before));
  EXPECT_EQ(names(after), std::vector<std::wstring>({L"A", L"B", L"Mine"}));
  EXPECT_FALSE(after[2].allUsers);
  EXPECT_EQ(after[2].user, "alice");
  EXPECT_EQ(after[2].xml, doc("Mine", "persisted-pass"));
  // Bob gets only A and B, so ownership was saved too and Mine did not turn into an all-user
  // profile.
  EXPECT_TRUE(store().list(kIf, "bob").size() == 2);

  // The file holds keys: only its owner may read it.
  const auto file = root_ / "wlansvc/profiles" / kIf / "profiles.json";
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProfileStoreTest, ADamagedDocumentOnDiskIsNotLoaded) {
  ASSERT_EQ(set(doc("Good")), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("Victim")), ERROR_SUCCESS);
  const auto file = root_ / "wlansvc/profiles" / kIf / "profiles.json";
  auto text = sim::ReadWholeFile(file);
  ASSERT_TRUE(text);
  // The search finds the first match only, which belongs to Victim because it was set last and so
  // is written first. The fragment holds no character that JSON escapes, so it stands in the file
  // as in the XML.
  const auto at = text->find("<connectionType>ESS</connectionType>");
  ASSERT_NE(at, std::string::npos);  // Victim comes first
  // 36 is the length of the whole element: 16 for the opening tag, 3 for ESS and 17 for the
  // closing tag. The file stays valid JSON; only this one document becomes unacceptable.
  text->replace(at, 36, "<connectionType>XYZ</connectionType>");
  ASSERT_TRUE(sim::WriteFileAtomic(file, *text, 0600));
  store().reload();
  EXPECT_EQ(names(store().list(kIf, "alice")), std::vector<std::wstring>({L"Good"}));

  // The entry it refused is still in the file after the next save, exactly as it was.
  ASSERT_EQ(set(doc("Later")), ERROR_SUCCESS);
  const auto saved = sim::ReadWholeFile(file);
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find("<connectionType>XYZ</connectionType>"), std::string::npos);
  store().reload();
  // The second load again skips the damaged entry, and keeping it has not disturbed the order of
  // the good ones.
  EXPECT_EQ(names(store().list(kIf, "alice")), std::vector<std::wstring>({L"Later", L"Good"}));
}

// Entries and members this store does not understand come back from every save untouched.
TEST_F(ProfileStoreTest, WhatTheStoreDoesNotUnderstandIsKeptAsItWas) {
  ASSERT_EQ(set(doc("Known")), ERROR_SUCCESS);
  const auto file = root_ / "wlansvc/profiles" / kIf / "profiles.json";
  auto doc0 = nlohmann::json::parse(*sim::ReadWholeFile(file));
  // Each entry is foreign in a different way: an unusual owner, an xml that is a number, a value
  // that is no object, and a second all-user Known with an additional member.
  const nlohmann::json strangers = nlohmann::json::array({
      {{"owner", "group:wheel"}, {"xml", "<x/>"}, {"name", "OtherOwner"}},
      {{"owner", "all"}, {"xml", 42}},
      "not an object",
      {{"owner", "all"}, {"xml", sim::widetext::toUtf8(doc("Known")).value()}, {"note", 1}},
  });
  for (const auto& s : strangers) doc0["profiles"].push_back(s);
  doc0["policy"] = {{"from", "a later version"}};
  ASSERT_TRUE(sim::WriteFileAtomic(file, doc0.dump(), 0600));
  store().reload();
  // Two saves of different kinds follow, one that adds and one that removes. Removing Known must
  // take the entry the store loaded and leave the additional one with the note, which is looked
  // for below.
  ASSERT_EQ(set(doc("Added")), ERROR_SUCCESS);
  ASSERT_EQ(store().remove(kIf, "alice", L"Known"), ERROR_SUCCESS);

  const auto after = nlohmann::json::parse(*sim::ReadWholeFile(file));
  for (const auto& s : strangers) {
    // JSON values compare by content, so an entry that lost a member or had one changed would not
    // be found.
    EXPECT_NE(std::find(after["profiles"].begin(), after["profiles"].end(), s),
              after["profiles"].end())
        << s.dump();
  }
  EXPECT_EQ(after["policy"], doc0["policy"]);
}

TEST_F(ProfileStoreTest, AFileThatIsNoStoreIsKeptAsideAndNeverOverwritten) {
  const auto folder = root_ / "wlansvc/profiles" / kIf;
  std::filesystem::create_directories(folder);
  // Four ways to be no store: text that is not JSON, JSON that is no object, an object whose
  // profiles is no array, and an empty file.
  const std::vector<std::string> damaged = {"{not json", "[1, 2]", R"({"profiles": 3})", ""};
  for (std::size_t n = 0; n < damaged.size(); ++n) {
    SCOPED_TRACE(damaged[n]);
    ASSERT_TRUE(sim::WriteFileAtomic(folder / "profiles.json", damaged[n], 0600));
    store().reload();
    ::testing::internal::CaptureStderr();
    // Loading happens at this first use after the reload, which is why the list call stands inside
    // the capture of the message.
    EXPECT_TRUE(store().list(kIf, "alice").empty());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("kept as"), std::string::npos);
    ASSERT_EQ(set(doc("Fresh")), ERROR_SUCCESS);
    // The number goes up by one per damaged file, from 1 in the first round to 4 in the last, so
    // an earlier file kept aside is not replaced by a later one.
    const auto aside = folder / ("profiles.json.damaged-" + std::to_string(n + 1));
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(*sim::ReadWholeFile(aside), damaged[n]);
  }
}

TEST_F(ProfileStoreTest, AStoreFileThatCannotBeReadIsNeverWrittenOver) {
  // The superuser reads a file whatever its mode, so the failed read this case depends on would
  // not happen.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  ASSERT_EQ(set(doc("Safe")), ERROR_SUCCESS);
  const auto file = root_ / "wlansvc/profiles" / kIf / "profiles.json";
  const std::string before = *sim::ReadWholeFile(file);
  ::chmod(file.c_str(), 0200);
  // Mode 0200 lets the owner write but not read. Writing would therefore succeed, and the refusal
  // below has to come from the store noticing that it could not load what is there.
  store().reload();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(set(doc("Other")), ERROR_CANTWRITE);
  ::testing::internal::GetCapturedStderr();
  ::chmod(file.c_str(), 0600);
  EXPECT_EQ(*sim::ReadWholeFile(file), before);
}

TEST_F(ProfileStoreTest, DocumentsPastTheSizeCapAreRefusedUnparsed) {
  std::wstring big = doc("Big");
  const std::size_t at = big.find(L"</WLANProfile>");
  ASSERT_NE(at, std::wstring::npos);
  // Spaces before the closing tag leave the XML well formed, so length is the only thing wrong
  // with it.
  big.insert(at, std::wstring(ProfileStore::kLargestDocumentChars, L' '));
  DWORD reason = 0;
  EXPECT_EQ(store().set(kIf, "alice", true, big, true, &reason), ERROR_BAD_PROFILE);
  EXPECT_EQ(reason, kInvalidProfileSchema);
  EXPECT_TRUE(store().list(kIf, "alice").empty());
  // Just under the cap the same document is taken.
  big.erase(at, big.size() - ProfileStore::kLargestDocumentChars);
  // The erase removes as many characters as the document was over the limit, which leaves it at
  // exactly kLargestDocumentChars. The limit itself is thus still allowed.
  EXPECT_EQ(store().set(kIf, "alice", true, big, true, &reason), ERROR_SUCCESS);
}

// The store's own bounds: so many profiles per interface, a file of so many bytes. Past
// either, a set is refused and nothing changes; a file past the bound is not read, and kept.
TEST_F(ProfileStoreTest, TheStoreKeepsToItsBounds) {
  constexpr DWORD kNotEnoughQuota = 1816;
  // A store one short of full, as a save would leave it (written at once, not set by set),
  // then the last one set.
  const auto file = root_ / "wlansvc/profiles" / kIf / "profiles.json";
  nlohmann::json saved = {{"version", 1}, {"profiles", nlohmann::json::array()}};
  // Counting from 1 writes one profile fewer than the limit, P1 upwards. The set of P0 then takes
  // the last free place through the store itself.
  for (std::size_t n = 1; n < sim::kMostProfilesPerInterface; ++n) {
    const std::string name = "P" + std::to_string(n);
    saved["profiles"].push_back({{"name", name}, {"owner", "all"}, {"xml", sim::widetext::toUtf8(doc(name)).value()}});
  }
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(sim::WriteFileAtomic(file, saved.dump(1), 0600));
  store().reload();
  ASSERT_EQ(set(doc("P0")), ERROR_SUCCESS);
  const std::string full = *sim::ReadWholeFile(file);
  EXPECT_EQ(set(doc("OneTooMany")), kNotEnoughQuota);
  EXPECT_EQ(store().list(kIf, "alice").size(), sim::kMostProfilesPerInterface);
  // An overwrite adds nothing, so it is still taken.
  EXPECT_EQ(set(doc("P0", "another-passphrase")), ERROR_SUCCESS);
  // A store that is exactly full must also load again without losing an entry.
  store().reload();
  EXPECT_EQ(store().list(kIf, "alice").size(), sim::kMostProfilesPerInterface);
  EXPECT_EQ(store().remove(kIf, "alice", L"P1"), ERROR_SUCCESS);
  EXPECT_NE(*sim::ReadWholeFile(file), full);

  // A file past the byte bound: said, not read, never written over.
  std::string oversized = *sim::ReadWholeFile(file);
  // The spaces go in before the last character, where JSON allows them. The file still parses, so
  // its size is the only reason to turn it down.
  oversized.insert(oversized.size() - 1, std::string(sim::kLargestProfileStoreFileBytes, ' '));
  ASSERT_TRUE(sim::WriteFileAtomic(file, oversized, 0600));
  store().reload();
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(store().list(kIf, "alice").empty());
  // Unlike a damaged file, this one is not moved aside to make room for a fresh store: it stays in
  // place and sets fail.
  EXPECT_EQ(set(doc("Other")), ERROR_CANTWRITE);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("a store may hold; it is kept as it is and changes are refused"), std::string::npos) << err;
  EXPECT_EQ(*sim::ReadWholeFile(file), oversized);
}

// The service's own key gone while the store holds profiles sealed under it: no new key is
// made, nothing is written, and every entry stays in the file; the key back, all is as before.
TEST_F(ProfileStoreTest, WithoutTheServiceKeyTheStoreIsKeptAsItIs) {
  ASSERT_EQ(set(doc("Sealed", "sealed-passphrase")), ERROR_SUCCESS);
  ASSERT_EQ(set(doc("Open")), ERROR_SUCCESS);
  const auto key = root_ / "wlansvc" / "keyatrest.key";
  const auto file = root_ / "wlansvc/profiles" / kIf / "profiles.json";
  // The bytes are kept so that the same key can be put back later; a new key could not open what
  // was sealed under this one.
  const std::string keyBytes = *sim::ReadWholeFile(key);
  const std::string before = *sim::ReadWholeFile(file);
  ASSERT_TRUE(std::filesystem::remove(key));
  store().reload();
  ::testing::internal::CaptureStderr();
  // Even a set that repeats the stored document is refused, because saving would mean sealing it
  // again without the key.
  EXPECT_EQ(set(doc("Sealed", "sealed-passphrase")), ERROR_CANTWRITE);
  EXPECT_EQ(set(doc("Another")), ERROR_CANTWRITE) << "no entry may be written beside the sealed one";
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("is missing, and profiles protected with it may exist; no new key is made"), std::string::npos)
      << err;
  EXPECT_FALSE(std::filesystem::exists(key));
  EXPECT_EQ(*sim::ReadWholeFile(file), before);

  ASSERT_TRUE(sim::WriteFileAtomic(key, keyBytes, 0600));
  store().reload();
  EXPECT_EQ(names(store().list(kIf, "alice")), std::vector<std::wstring>({L"Open", L"Sealed"}));
  // Open was set last and comes first, so index 1 is Sealed. Getting its XML back in full shows
  // that the restored key opened it.
  EXPECT_EQ(store().list(kIf, "alice")[1].xml, doc("Sealed", "sealed-passphrase"));
}

TEST_F(ProfileStoreTest, AnInterfaceNameCannotLeaveTheStore) {
  DWORD reason = 0;
  // Taken literally, the two steps up from wlansvc/profiles would end at escape directly under the
  // root. The set succeeds all the same, so the name is stored in a harmless form rather than
  // refused.
  ASSERT_EQ(store().set("../../escape", "alice", true, doc("A"), true, &reason), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(root_ / "escape"));
  EXPECT_FALSE(std::filesystem::exists(root_.parent_path() / "escape"));
  store().reload();
  // The same name finds its profile after a reload, so the way it is turned into a place on disk
  // gives the same result each time.
  EXPECT_EQ(store().list("../../escape", "alice").size(), 1u);
}

TEST_F(ProfileStoreTest, ClearInterfaceForgetsItsProfiles) {
  ASSERT_EQ(set(doc("A")), ERROR_SUCCESS);
  store().clearInterface(kIf);
  EXPECT_TRUE(store().list(kIf, "alice").empty());
  // The first check could pass on memory alone; listing again after a reload shows that the
  // profiles are gone from disk too.
  store().reload();
  EXPECT_TRUE(store().list(kIf, "alice").empty());
}

}  // namespace
}  // namespace wlanprofiles_test

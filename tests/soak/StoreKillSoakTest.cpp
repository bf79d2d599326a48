// A thousand kills of a real process at random moments while it writes what the user keeps:
// whole profiles with their protected secrets, the deletion of the active profile with the
// hand-over to the next one, registry transactions of many values, and a profile of the registry store
// activated into the driver key. After every kill each file and the registry hold the old
// state or the new one, every other profile is untouched, and what the killed writer left
// half made is gone at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/Transaction.h"
#include "advanced/CopyRegistryValues.h"
#include "platform/registry/Registry.h"
#include "profiles/store/ProfileIniBatch.h"
#include "sim/core/StaleTemporaries.h"
#include "tests/profilestore/StoreFixture.h"
#include "tests/support/KillRounds.h"
#include "tests/support/StoredGenerations.h"

namespace {

using killrounds::Generation;
using killrounds::ProfileKeys;
using killrounds::StoredSection;
using killrounds::ValueOf;

// 1000 rounds in all, spread over the kinds of write.
constexpr int kProfileRounds = 300;
constexpr int kDeletionRounds = 300;
constexpr int kRegistryTransactionRounds = 150;
constexpr int kRegistryProfileRounds = 250;

// A profile as the editor saves it: every key blanked and set in one write, the secrets
// protected, the SSID in hex.
std::vector<ProfileIniWrite> EditedProfile(const std::string& section, unsigned generation) {
  std::vector<ProfileIniWrite> writes;
  for (const char* key : ProfileKeyTable) writes.push_back({section, key, ""});
  for (const std::string& key : ProfileKeys()) {
    const std::string value = ValueOf(generation, key);
    writes.push_back({section, key,
                      IsProfileSecretKey(key.c_str()) ? std::string(ProtectProfileValue(value.c_str()).str()) : value});
  }
  return writes;
}

// The generation a stored profile holds, its secrets unprotected.
std::string ProfileGeneration(const char* adapter, int kind, const char* section) {
  auto stored = StoredSection(adapter, kind, section);
  return Generation(ProfileKeys(), [&](const std::string& key) {
    const std::string& value = stored[key];
    return IsProfileSecretKey(key.c_str()) ? std::string(UnprotectProfileValue(value.c_str()).str()) : value;
  });
}

std::vector<std::filesystem::path> Temporaries(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp.") != std::string::npos || name.find(".new.") != std::string::npos)
      found.push_back(entry.path());
  }
  return found;
}

class StoreKillSoak : public StoreFixture {
 protected:
  // The savers run on the real clock: a forked child has none of the virtual clock's threads.
  void SetUp() override {
    StoreFixture::SetUp();
    sim::Clock::get().setReal();
  }
  // Whatever the kills left half made goes with the next start's sweep, and only that.
  void TearDown() override {
    if (!HasFatalFailure()) {
      sim::RemoveStaleTemporaries();
      EXPECT_TRUE(Temporaries(machine.root()).empty()) << Temporaries(machine.root()).front();
    }
    StoreFixture::TearDown();
  }
};

TEST_F(StoreKillSoak, AWholeProfileWithProtectedSecretsIsSavedAsOneWrite) {
  // Profiles before and after the one being saved keep every byte.
  ASSERT_TRUE(WriteProfileIniBatch(kAdapter, kProfileFileProfiles, EditedProfile("Before", 0)));
  ASSERT_TRUE(WriteProfileIniBatch(kAdapter, kProfileFileProfiles, EditedProfile("Edited", 0)));
  ASSERT_TRUE(WriteProfileIniBatch(kAdapter, kProfileFileProfiles, EditedProfile("After", 1)));
  killrounds::Run(
      kProfileRounds,
      [](unsigned i) { WriteProfileIniBatch(kAdapter, kProfileFileProfiles, EditedProfile("Edited", i)); },
      [] {
        if (ProfileGeneration(kAdapter, kProfileFileProfiles, "Before") != "old") return std::string("Before changed");
        if (ProfileGeneration(kAdapter, kProfileFileProfiles, "After") != "new") return std::string("After changed");
        return ProfileGeneration(kAdapter, kProfileFileProfiles, "Edited");
      },
      11);
}

// The Profile page's delete of the active profile: the section goes in one write, then the
// next profile of the same network is activated; the next round saves the deleted one again
// and activates it. Each file on its own holds one state or the other.
TEST_F(StoreKillSoak, DeletingTheActiveProfileAndHandingOverLosesNoOtherProfile) {
  ASSERT_TRUE(WriteProfileIniBatch(kAdapter, kProfileFileProfiles, EditedProfile("Keep", 1)));
  ASSERT_TRUE(WriteProfileIniBatch(kAdapter, kProfileFileProfiles, EditedProfile("Active", 0)));
  ASSERT_TRUE(WriteProfileIniBatch(kAdapter, kProfileFileProfiles, EditedProfile("Next", 1)));
  ActivateProfileIni(kAdapter, "Active");
  killrounds::Run(
      kDeletionRounds,
      [](unsigned i) {
        if (i % 2) {
          DeleteProfileIni(kAdapter, "Active");
          ActivateProfileIni(kAdapter, "Next");
        } else {
          WriteProfileIniBatch(kAdapter, kProfileFileProfiles, EditedProfile("Active", 0));
          ActivateProfileIni(kAdapter, "Active");
        }
      },
      [] {
        for (const char* other : {"Keep", "Next"}) {
          if (!ProfileIniExists(kAdapter, other)) return std::string(other) + " is lost";
          if (ProfileGeneration(kAdapter, kProfileFileProfiles, other) != "new")
            return std::string(other) + " changed";
        }
        const bool deleted = !ProfileIniExists(kAdapter, "Active");
        if (!deleted && ProfileGeneration(kAdapter, kProfileFileProfiles, "Active") != "old")
          return "the deleted profile is half there: " + ProfileGeneration(kAdapter, kProfileFileProfiles, "Active");
        // The active copy is one whole profile; its secrets are copied as stored.
        const std::string active = ProfileGeneration(kAdapter, kProfileFileStation, "Config");
        if (active != "old" && active != "new") return "the active copy is " + active;
        return std::string(deleted ? "new" : "old");
      },
      12);
}

constexpr const char* kSoakKey = "SOFTWARE\\Skylet\\Soak";

HKEY Open(const std::string& path, REGSAM access) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

std::string Text(HKEY key, const std::string& name) {
  std::vector<char> data(8192, '\0');
  DWORD size = static_cast<DWORD>(data.size() - 1);
  DWORD type = 0;
  if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
    return "(missing)";
  return std::string(data.data(), type == REG_SZ && size > 0 ? size - 1 : size);
}

// Values of each kind and of sizes from a few bytes to pages: text, a number, a long binary.
std::vector<std::pair<std::string, std::string>> BatchValues(unsigned generation) {
  std::vector<std::pair<std::string, std::string>> values;
  for (int n = 0; n < 24; ++n) {
    const std::string name = "Value" + std::to_string(n);
    std::string data = ValueOf(generation, name);
    if (n % 6 == 5) data.append(static_cast<std::size_t>(n) * 200, generation % 2 ? 'N' : 'O');
    values.emplace_back(name, data);
  }
  return values;
}

TEST_F(StoreKillSoak, ARegistryTransactionOfMixedSizesLandsWhole) {
  auto save = [](unsigned i) {
    HANDLE transaction = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
    HKEY key = nullptr;
    RegCreateKeyTransactedA(HKEY_LOCAL_MACHINE, kSoakKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr, transaction, nullptr);
    const DWORD number = i % 2;
    for (const auto& [name, data] : BatchValues(i)) {
      RegSetValueExA(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(data.data()),
                     static_cast<DWORD>(data.size()));
    }
    RegSetValueExA(key, "Generation", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    CommitTransaction(transaction);
    RegCloseKey(key);
    CloseHandle(transaction);
  };
  killrounds::Run(
      kRegistryTransactionRounds, save,
      [] {
        HKEY key = Open(kSoakKey, KEY_READ);
        if (key == nullptr) return std::string("the registry cannot be opened");
        std::string seen;
        for (unsigned g = 0; g < 2 && seen.empty(); ++g) {
          bool all = true;
          for (const auto& [name, data] : BatchValues(g)) all = all && Text(key, name) == data;
          DWORD number = 99;
          DWORD size = sizeof number;
          RegQueryValueExA(key, "Generation", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size);
          if (all && number == g) seen = killrounds::kGeneration[g];
        }
        RegCloseKey(key);
        return seen.empty() ? std::string("mixed") : seen;
      },
      13);
}

// A profile of the registry store activated as the Profile page and the single sign-on page
// do it: its name and its values copied into the driver key.
TEST_F(StoreKillSoak, ARegistryProfileActivatedIntoTheDriverKeyLandsWhole) {
  const std::string driver = std::string(kSoakKey) + "\\Driver";
  const std::vector<std::string> keys = ProfileKeys();
  for (unsigned g = 0; g < 2; ++g) {
    HKEY profile = Open(driver + "\\Profile\\Station\\" + killrounds::kGeneration[g], KEY_ALL_ACCESS);
    ASSERT_NE(profile, nullptr);
    for (const std::string& key : keys) {
      const std::string value = ValueOf(g, key);
      ASSERT_EQ(RegSetValueExA(profile, key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>(value.size() + 1)),
                ERROR_SUCCESS);
    }
    RegCloseKey(profile);
  }
  killrounds::Run(
      kRegistryProfileRounds,
      [&](unsigned i) {
        HKEY target = Open(driver, KEY_ALL_ACCESS);
        HKEY profile = Open(driver + "\\Profile\\Station\\" + killrounds::kGeneration[i % 2], KEY_READ);
        const std::string name = killrounds::kGeneration[i % 2];
        CopyRegistryValues(profile, target,
                           {{"CurProfile", REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                             static_cast<DWORD>(name.size() + 1)}});
        RegCloseKey(profile);
        RegCloseKey(target);
      },
      [&] {
        HKEY target = Open(driver, KEY_READ);
        if (target == nullptr) return std::string("the registry cannot be opened");
        const std::string seen = Generation(keys, [&](const std::string& key) { return Text(target, key); });
        const std::string named = Text(target, "CurProfile");
        RegCloseKey(target);
        return named == seen ? seen : "the values of " + seen + " under the name " + named;
      },
      14);
}

}  // namespace

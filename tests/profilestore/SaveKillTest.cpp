// Saves of many values land as one write: a saver killed at any of 200 random moments leaves
// every file with the old values or the new ones, never some of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/store/ProfileIniBatch.h"
#include "tests/profilestore/StoreFixture.h"
#include "tests/support/KillRounds.h"
#include "tests/support/StoredGenerations.h"

namespace {

constexpr int kRounds = 200;

using killrounds::Generation;
using killrounds::ProfileKeys;
using killrounds::StoredSection;
using killrounds::ValueOf;

std::vector<ProfileIniWrite> Section(const char* section, unsigned generation) {
  std::vector<ProfileIniWrite> writes;
  for (const std::string& key : ProfileKeys()) {
    // An SSID holds at most 32 bytes; "new-SSID" fits.
    writes.push_back({section, key, ValueOf(generation, key)});
  }
  return writes;
}

// The savers run on the real clock: a forked child has none of the virtual clock's threads.
TEST_F(StoreFixture, ActivatingAProfileIsOneWrite) {
  sim::Clock::get().setReal();
  ASSERT_TRUE(WriteProfileIniBatch(kAdapter, kProfileFileProfiles, Section("Old", 0)));
  ASSERT_TRUE(WriteProfileIniBatch(kAdapter, kProfileFileProfiles, Section("New", 1)));
  killrounds::Run(
      kRounds, [](unsigned i) { ActivateProfileIni(kAdapter, i % 2 ? "New" : "Old"); },
      [] {
        auto stored = StoredSection(kAdapter, kProfileFileStation, "Config");
        return Generation(ProfileKeys(), [&](const std::string& key) { return stored[key]; });
      },
      1);
}

TEST_F(StoreFixture, SavingAnEditedProfileIsOneWrite) {
  sim::Clock::get().setReal();
  killrounds::Run(
      kRounds,
      [](unsigned i) { WriteProfileIniBatch(kAdapter, kProfileFileProfiles, Section("Edit", i)); },
      [] {
        auto stored = StoredSection(kAdapter, kProfileFileProfiles, "Edit");
        return Generation(ProfileKeys(), [&](const std::string& key) { return stored[key]; });
      },
      2);
}

// The credential file as the WPS run writes it: a common part and eight slots, with keys
// stored protected.
TEST_F(StoreFixture, SavingTheWpsCredentialsIsOneWrite) {
  sim::Clock::get().setReal();
  std::vector<std::string> slots;
  for (int n = 0; n < 8; ++n) slots.push_back("Profile" + std::to_string(n));
  const std::vector<std::string> keys = {"SSID", "AuthType", "Key", "MacAddress"};
  auto save = [&](unsigned i) {
    std::vector<ProfileIniWrite> writes = {{"Common", "NumberofProfile", ValueOf(i, "Count")}};
    for (const std::string& slot : slots) {
      for (const std::string& key : keys) {
        const std::string value = ValueOf(i, key);
        writes.push_back({slot, key,
                          key == "Key" ? std::string(ProtectProfileValue(value.c_str()).str())
                                       : value});
      }
    }
    WriteProfileIniBatch(kAdapter, kProfileFileWps, writes);
  };
  killrounds::Run(
      kRounds, save,
      [&] {
        auto common = StoredSection(kAdapter, kProfileFileWps, "Common");
        std::string seen = Generation({"Count"}, [&](const std::string&) { return common["NumberofProfile"]; });
        for (const std::string& slot : slots) {
          auto stored = StoredSection(kAdapter, kProfileFileWps, slot.c_str());
          const std::string inSlot = Generation(keys, [&](const std::string& key) {
            const CString value(stored[key].c_str());
            return std::string((key == "Key" ? UnprotectProfileValue(value) : value).str());
          });
          if (inSlot != seen) return slot + ": " + inSlot + " after " + seen;
        }
        return seen;
      },
      3);
}

}  // namespace

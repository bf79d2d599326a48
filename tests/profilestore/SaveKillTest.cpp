// Saves of many values land as one write: a saver killed at any of 200 random moments leaves
// every file with the old values or the new ones, never some of each.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/profile/PrivateProfile.h"
#include "profiles/store/HexText.h"
#include "profiles/store/ProfileIniBatch.h"
#include "tests/profilestore/StoreFixture.h"
#include "tests/support/KillRounds.h"

namespace {

constexpr int kRounds = 200;
const char* const kGeneration[2] = {"old", "new"};

std::string ValueOf(unsigned generation, const std::string& key) {
  return std::string(kGeneration[generation % 2]) + "-" + key;
}

// Which generation every key of the section holds, or the first key that does not agree.
std::string Generation(const std::vector<std::string>& keys,
                       const std::function<std::string(const std::string&)>& read) {
  std::string seen;
  for (const std::string& key : keys) {
    const std::string value = read(key);
    std::string generation;
    for (unsigned g = 0; g < 2; ++g) {
      if (value == ValueOf(g, key)) generation = kGeneration[g];
    }
    if (generation.empty() || (!seen.empty() && generation != seen))
      return "mixed at " + key + " = \"" + value + "\"";
    seen = generation;
  }
  return seen;
}

// Every value of a section from one read of its file (the SSID decoded from its hex form, as
// the store reads it): a round's check reads fifty keys, and one read keeps the rounds short.
std::map<std::string, std::string> StoredSection(const char* adapter, int kind, const char* section) {
  std::vector<char> buffer(1 << 16);
  const DWORD n = GetPrivateProfileSectionA(section, buffer.data(), static_cast<DWORD>(buffer.size()),
                                            ProfileFilePath(adapter, kind));
  std::map<std::string, std::string> values;
  for (std::size_t at = 0; at < n && buffer[at] != '\0';) {
    const std::string entry(buffer.data() + at);
    at += entry.size() + 1;
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos) values.emplace(entry.substr(0, equals), entry.substr(equals + 1));
  }
  if (values["SSID_inHex"] == "1") {
    const std::vector<BYTE> ssid = hextext::DecodeAll(values["SSID"]);
    values["SSID"] = std::string(ssid.begin(), ssid.end());
  }
  return values;
}

std::vector<std::string> ProfileKeys() {
  std::vector<std::string> keys;
  for (const char* key : ProfileKeyTable) {
    if (std::string(key) != "SSID_inHex") keys.push_back(key);
  }
  return keys;
}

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

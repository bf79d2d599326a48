// Several values of a key set as one write: all of them or none, also for a writer killed at
// any of 200 random moments; a set a crash left partial is completed without touching the
// values it has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/RegistryBatch.h"
#include "tests/registry/TempMachine.h"
#include "tests/support/KillRounds.h"

namespace {

// Checks the batched registry write by giving all 36 values of one key the same text, so that the
// state of the whole key can be told as a single string. SetAll writes the set through one
// RegSetValuesBatchA call, and Stored reads it back value by value and reports the first one that
// differs from Value0. Each test makes its TempMachine before it touches the registry.
constexpr const char* kKey = "SOFTWARE\\Skylet\\BatchTest";
constexpr int kValues = 36;

std::string Name(int n) { return "Value" + std::to_string(n); }

LSTATUS SetAll(const std::string& text, DWORD flags = 0) {
  HKEY key = nullptr;
  LSTATUS rc = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  // The batch holds bare pointers into these strings, so the list is filled completely first:
  // growing it later could move short names and leave the pointers dangling.
  std::vector<std::string> names;
  for (int n = 0; n < kValues; ++n) names.push_back(Name(n));
  std::vector<REG_BATCH_VALUE> batch;
  for (const std::string& name : names) {
    batch.push_back({name.c_str(), REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>(text.size() + 1)});
  }
  rc = RegSetValuesBatchA(key, batch.data(), static_cast<DWORD>(batch.size()), flags);
  RegCloseKey(key);
  return rc;
}

std::string Read(const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return "(no key)";
  char data[64] = {};
  // One byte less than the zeroed buffer, so data stored without a terminator still ends in a
  // zero. A value over 63 bytes fails the query and reads as "(missing)".
  DWORD size = sizeof data - 1;
  const LSTATUS rc = RegQueryValueExA(key, name.c_str(), nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? std::string(data) : "(missing)";
}

// "old", "new", or where the values disagree.
std::string Stored() {
  // If no value exists, all agree on "(missing)" and that is returned, not "mixed".
  const std::string first = Read(Name(0));
  for (int n = 1; n < kValues; ++n) {
    if (Read(Name(n)) != first) return "mixed at " + Name(n) + ": " + Read(Name(n));
  }
  return first;
}

TEST(RegistryBatch, AKilledWriterLeavesAllOldOrAllNewValues) {
  TempMachine machine;
  killrounds::Run(200, [](unsigned i) { SetAll(i % 2 ? "new" : "old"); }, Stored, 4);
}

TEST(RegistryBatch, OnlyMissingCompletesAPartialSetAndKeepsWhatIsThere) {
  TempMachine machine;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char kept[] = "edited";
  ASSERT_EQ(RegSetValueExA(key, Name(3).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(kept),
                           sizeof kept),
            ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(SetAll("default", REG_BATCH_ONLY_MISSING), ERROR_SUCCESS);
  for (int n = 0; n < kValues; ++n) EXPECT_EQ(Read(Name(n)), n == 3 ? "edited" : "default") << n;
  // Without the flag every value is set.
  ASSERT_EQ(SetAll("again"), ERROR_SUCCESS);
  EXPECT_EQ(Stored(), "again");
}

TEST(RegistryBatch, AStandardUserWritesNoneOfThem) {
  TempMachine machine;
  ASSERT_EQ(SetAll("old"), ERROR_SUCCESS);
  machine.setOs("skylet", "standard", false);
  HKEY key = nullptr;
  // Opened here because SetAll asks for KEY_ALL_ACCESS and returns early if refused, never
  // reaching the batch call under test.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  const char text[] = "new";
  const REG_BATCH_VALUE one{"Value0", REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text};
  EXPECT_EQ(RegSetValuesBatchA(key, &one, 1, 0), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
  // Had the write landed, Value0 would be "new" and this would read "mixed at Value1: old".
  EXPECT_EQ(Stored(), "old");
}

}  // namespace

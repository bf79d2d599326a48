// The machine's registry: hives kept in an SQLite database in the machine root, one
// transaction per write (or per registry transaction, RegistryTransaction); a write that changes nothing (the same type and bytes) leaves the
// database untouched. This is storage only; access rights, handles and the platform's
// error codes are the registry API's business (platform/registry).
//
// Keys are named by hive and a backslash-separated path without a leading backslash, compared
// without regard to case (the stored spelling is the one of the first creation). Hives:
// "HKLM", and "HKCU:<user name>" for each user. A hive comes into being, with the keys and
// values every installed machine has (RegistrySeed), the first time anything touches it.
//
// The database lives in "registry.db" under the machine root and is reopened when the root
// changes. Several processes on the same root share it; SQLite's locking keeps them apart
// and its journal keeps a killed writer from leaving a half-made change.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/registry/RegistryValue.h"
#include "sim/registry/RegistryView.h"

namespace sim {

struct RegistryPendingKey;

class RegistryStore final : public RegistryView {
 public:
  // The store of the current machine root (reopened when the root changes).
  static RegistryStore& get();

  bool keyExists(std::string_view hive, std::string_view path) override;
  // Creates the key and its missing parents; true when it exists afterwards. created tells
  // whether it was new.
  bool createKey(std::string_view hive, std::string_view path, bool* created = nullptr) override;
  // Deletes a key without subkeys, with its values. false when missing or it has subkeys.
  bool deleteKey(std::string_view hive, std::string_view path) override;
  // Deletes a key with all its subkeys and values (a hive root keeps itself, losing the
  // rest). false when missing.
  bool deleteTree(std::string_view hive, std::string_view path) override;
  // Names of the direct subkeys, in the platform's enumeration order (case-insensitive
  // alphabetical).
  std::vector<std::string> subkeys(std::string_view hive, std::string_view path) override;

  std::optional<RegistryValue> getValue(std::string_view hive, std::string_view path,
                                        std::string_view name) override;
  // false when the key does not exist.
  bool setValue(std::string_view hive, std::string_view path, const RegistryValue& value) override;
  bool deleteValue(std::string_view hive, std::string_view path, std::string_view name) override;
  // Values in the order they were first set.
  std::vector<RegistryValue> values(std::string_view hive, std::string_view path) override;

  // Identity and times of a key; nullopt when it does not exist.
  std::optional<RegistryKeyInfo> keyInfo(std::string_view hive, std::string_view path) override;

  // A transaction's changes, all in one database transaction: every key made (with its
  // parents) and every value set or deleted lands, or nothing does. false when a key that was
  // opened, not made, has gone meanwhile, or the write fails.
  bool apply(const std::vector<RegistryPendingKey>& keys);

  // The database file of the current root (tests look at it, nothing else should).
  std::string databasePath();

  // The last write that failed for the disk's sake (full, failing, read-only), as one line
  // naming the file and the cause; nullopt when none did since the last call.
  std::optional<std::string> writeFailure();

  // Syncs what was committed to the disk (RegFlushKey). Every commit already survives a
  // killed process; this makes it survive a crash of the machine too.
  bool flush();
  // Whether the current root's database can be used, before anything else reads it: nullopt,
  // else one line saying why (no database, locked longer than `wait`). waiting() is told when
  // a lock held by another program is waited for.
  std::optional<std::string> check(std::chrono::milliseconds wait,
                                   const std::function<void(const std::string&)>& waiting);

  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

 private:
  RegistryStore() = default;
};

// The hive of a user's HKEY_CURRENT_USER.
inline std::string UserHive(std::string_view userName) {
  return "HKCU:" + std::string(userName);
}

}  // namespace sim

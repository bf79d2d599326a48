// A registry transaction: keys made and values set or deleted through it are kept here, seen
// by the transaction's own reads over what the store has committed, and land in the store
// together at commit (one database transaction) or not at all. Others see none of them
// before the commit. The database is not held while the transaction is open, so a caller
// that opens a transaction and waits on the user keeps no other process from writing.
//
// Not done: deleting keys inside a transaction (deleteKey and deleteTree refuse).
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/registry/RegistryStore.h"
#include "sim/registry/RegistryView.h"

namespace sim {

// One key a transaction touched: made by it (with its parents, in order) or only written.
struct RegistryPendingKey {
  struct Change {
    std::string folded;                  // the value's folded name
    std::optional<RegistryValue> value;  // nullopt: deleted
  };
  std::string hive;
  std::string path;                      // as the caller spelled it
  std::string folded;                    // folded path
  bool made = false;
  std::vector<Change> changes;           // in the order of their first change
};

class RegistryTransaction final : public RegistryView {
 public:
  bool keyExists(std::string_view hive, std::string_view path) override;
  bool createKey(std::string_view hive, std::string_view path, bool* created = nullptr) override;
  bool deleteKey(std::string_view hive, std::string_view path) override;
  bool deleteTree(std::string_view hive, std::string_view path) override;
  std::vector<std::string> subkeys(std::string_view hive, std::string_view path) override;
  std::optional<RegistryValue> getValue(std::string_view hive, std::string_view path,
                                        std::string_view name) override;
  bool setValue(std::string_view hive, std::string_view path, const RegistryValue& value) override;
  bool deleteValue(std::string_view hive, std::string_view path, std::string_view name) override;
  std::vector<RegistryValue> values(std::string_view hive, std::string_view path) override;
  std::optional<RegistryKeyInfo> keyInfo(std::string_view hive, std::string_view path) override;

  // Lands every change in the store at once; the changes are gone afterwards either way.
  bool commit();
  // Forgets every change.
  void discard();

 private:
  RegistryPendingKey* find(std::string_view hive, std::string_view folded);
  RegistryPendingKey& touch(std::string_view hive, std::string_view path, std::string folded);
  bool existsLocked(std::string_view hive, std::string_view path, const std::string& folded);
  static const RegistryPendingKey::Change* changeOf(const RegistryPendingKey* key,
                                                    const std::string& foldedName);

  std::mutex mutex_;
  std::vector<RegistryPendingKey> keys_;
};

}  // namespace sim

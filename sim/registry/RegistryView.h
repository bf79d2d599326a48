// What a registry call reads and writes through: the committed store itself, or a
// transaction's view of it (its own changes over what is committed). The registry API works
// on this interface and does not care which of the two a key belongs to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/registry/RegistryValue.h"

namespace sim {

class RegistryView {
 public:
  virtual ~RegistryView() = default;

  virtual bool keyExists(std::string_view hive, std::string_view path) = 0;
  // Creates the key and its missing parents; true when it exists afterwards. created tells
  // whether it was new.
  virtual bool createKey(std::string_view hive, std::string_view path, bool* created = nullptr) = 0;
  // Deletes a key without subkeys, with its values. false when missing or it has subkeys.
  virtual bool deleteKey(std::string_view hive, std::string_view path) = 0;
  // Deletes a key with all its subkeys and values (a hive root keeps itself, losing the
  // rest). false when missing.
  virtual bool deleteTree(std::string_view hive, std::string_view path) = 0;
  // Names of the direct subkeys, in the platform's enumeration order (case-insensitive
  // alphabetical).
  virtual std::vector<std::string> subkeys(std::string_view hive, std::string_view path) = 0;

  virtual std::optional<RegistryValue> getValue(std::string_view hive, std::string_view path,
                                                std::string_view name) = 0;
  // false when the key does not exist.
  virtual bool setValue(std::string_view hive, std::string_view path, const RegistryValue& value) = 0;
  virtual bool deleteValue(std::string_view hive, std::string_view path, std::string_view name) = 0;
  // Values in the order they were first set.
  virtual std::vector<RegistryValue> values(std::string_view hive, std::string_view path) = 0;
  // Identity and times of a key; nullopt when it does not exist.
  virtual std::optional<RegistryKeyInfo> keyInfo(std::string_view hive, std::string_view path) = 0;
};

}  // namespace sim

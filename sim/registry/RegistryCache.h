// What this process has read of the registry, kept in memory for as long as nobody writes:
// the keys it looked up (also those it found missing), each key's values in their enumeration
// order, its subkeys and its identity. The platform's registry answers from memory the same
// way, so a program that reads or rewrites the same settings on every timer tick costs a few
// microseconds there, and it does here: no statement, no file lock.
//
// Everything kept belongs to one count of the shared RegistryGeneration. A read begins by
// sampling the count (Read): a count that moved empties the cache, an odd one keeps nothing.
// What the read then fetches from the database is kept only when the count is still the
// sampled one afterwards, so a write of another process that overlapped the read is never
// kept as if it had not happened. A write of this process moves the count as any other.
//
// The caller serialises every use (RegistryStore holds one lock around each call).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sim/registry/RegistryValue.h"

namespace sim {

class RegistryGeneration;

class RegistryCache {
 public:
  struct Key {
    bool looked = false;             // whether id has been looked up
    std::optional<std::int64_t> id;  // nullopt: there is no such key
    // Each filled once read.
    std::optional<std::vector<RegistryValue>> values;  // in enumeration order
    std::vector<std::string> foldedNames;              // beside values
    std::optional<std::vector<std::string>> subkeys;
    std::optional<RegistryKeyInfo> info;

    // The value of that folded name among values, or null.
    const RegistryValue* value(std::string_view folded) const;
  };

  // One read: what is kept for the count it sampled.
  class Read {
   public:
    // The key's entry, made empty when new; null when nothing may be kept (an odd count, or a
    // path that is not one).
    Key* entry(std::string_view hive, std::string_view path);
    // Whether what was fetched since the sample may be kept.
    bool stillTrue() const;
    void keepValues(Key& key, std::vector<RegistryValue> values) const;

   private:
    friend class RegistryCache;
    Read(RegistryCache& cache, std::uint64_t count) : cache_(cache), count_(count) {}
    RegistryCache& cache_;
    std::uint64_t count_;
  };

  Read begin(const RegistryGeneration& generation);
  // Forgets everything (a database of another root).
  void clear();

 private:
  const RegistryGeneration* generation_ = nullptr;
  std::uint64_t count_ = 1;  // odd: nothing kept yet
  std::unordered_map<std::string, Key> keys_;  // by hive and folded path
};

}  // namespace sim

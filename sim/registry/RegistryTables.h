// The registry's tables in the database of the current machine root: keys by id under their
// parents, values in the order of their first setting, and the hives laid down with their seed
// the first time anything touches them. The caller serialises every use (RegistryStore holds
// one lock around each call).
#pragma once

#include <pthread.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <atomic>
#include <unordered_map>
#include <vector>

#include "sim/core/Clock.h"
#include "sim/core/MachineRoot.h"
#include "sim/registry/RegistryCache.h"
#include "sim/registry/RegistryDatabase.h"
#include "sim/registry/RegistryNames.h"
#include "sim/registry/RegistrySeed.h"
#include "sim/registry/RegistryStore.h"
#include "sim/registry/SqliteStatement.h"

namespace sim {

class RegistryTables {
 public:
  bool ensureOpen() {
    // Asked on every registry call: nothing here may cost a system call. A new root shows in
    // its generation, a fork in the count of forks.
    const unsigned rootGeneration = MachineRoot::generation();
    const unsigned forks = Forks().load(std::memory_order_relaxed);
    if (db_ && rootGeneration == rootGeneration_ && forks == forks_) return true;
    // A forked child must not use the connection it inherited (SQLite's locks belong to the
    // process that took them); it leaves it alone and opens its own.
    if (db_ && forks != forks_) db_->abandon();
    const std::filesystem::path root = MachineRoot::path();
    forks_ = forks;
    rootGeneration_ = rootGeneration;
    db_.reset();
    hiveRoots_.clear();
    cache_.clear();
    file_ = (root / "registry.db").string();
    db_ = RegistryDatabase::open(file_);
    return db_ != nullptr;
  }

  const std::string& file() const { return file_; }
  RegistryDatabase& db() { return *db_; }
  SqliteStatement statement(const char* sql) { return SqliteStatement(*db_, sql); }
  // A read that may answer from memory.
  RegistryCache::Read read() { return cache_.begin(db_->generation()); }

  // The key at a path, or nullopt; touching a hive makes it first.
  std::optional<std::int64_t> find(std::string_view hive, std::string_view path) {
    std::vector<std::string_view> parts;
    if (!RegistrySplitPath(path, parts)) return std::nullopt;
    std::optional<std::int64_t> root = hiveRoot(hive);
    if (!root || parts.empty()) return root;
    return lookup(hive, RegistryFoldedPath(parts, parts.size()));
  }

  // Inside a transaction: the key at a path of a hive that exists, or nullopt.
  std::optional<std::int64_t> lookupPath(std::string_view hive, std::string_view path) {
    std::vector<std::string_view> parts;
    if (!RegistrySplitPath(path, parts)) return std::nullopt;
    return lookup(hive, RegistryFoldedPath(parts, parts.size()));
  }

  // The hive's root key, laid down with the hive's seed in one transaction the first time
  // anything touches the hive.
  std::optional<std::int64_t> hiveRoot(std::string_view hive) {
    std::string name(hive);
    if (auto it = hiveRoots_.find(name); it != hiveRoots_.end()) return it->second;
    std::optional<std::int64_t> id = lookup(hive, "");
    if (!id) {
      if (!db_->begin()) return std::nullopt;
      id = lookup(hive, "");  // another process may have made it meanwhile
      if (!id) id = makeHive(hive);
      if (!id) {
        db_->noteFailure();
        db_->rollback();
        return std::nullopt;
      }
      if (!db_->commit()) return std::nullopt;
    }
    hiveRoots_[name] = *id;
    return id;
  }

  // Inside a transaction: the hive's root key, laid down with its seed when the hive is new,
  // as part of the caller's transaction (not kept until that commits).
  std::optional<std::int64_t> hiveRootInTransaction(std::string_view hive) {
    if (auto it = hiveRoots_.find(std::string(hive)); it != hiveRoots_.end()) return it->second;
    if (std::optional<std::int64_t> id = lookup(hive, "")) return id;
    return makeHive(hive);
  }

  std::optional<std::int64_t> lookup(std::string_view hive, std::string_view folded) {
    SqliteStatement s = statement("SELECT id FROM reg_keys WHERE hive=?1 AND folded_path=?2");
    s.bind(1, hive).bind(2, folded);
    if (!s.next()) return std::nullopt;
    return s.integer(0);
  }

  // Inside a transaction: the key at a path with its missing parents; created tells whether
  // the last one was new.
  std::optional<std::int64_t> createPath(std::string_view hive, std::string_view path,
                                         bool* created) {
    std::vector<std::string_view> parts;
    if (!RegistrySplitPath(path, parts)) return std::nullopt;
    std::optional<std::int64_t> id = lookup(hive, "");
    if (!id) return std::nullopt;
    bool made = false;
    for (size_t i = 0; i < parts.size(); ++i) {
      std::string folded = RegistryFoldedPath(parts, i + 1);
      std::optional<std::int64_t> next = lookup(hive, folded);
      made = !next;
      if (made) {
        next = insertKey(hive, *id, parts[i], folded);
        if (!next || !touch(*id)) return std::nullopt;
      }
      id = next;
    }
    if (created) *created = made;
    return id;
  }

  // Inside a transaction: sets a value, keeping the name's first spelling and its place in
  // the enumeration when it exists.
  bool storeValue(std::int64_t key, const RegistryValue& v) {
    std::string folded = RegistryFold(v.name);
    bool updated;
    {
      SqliteStatement s =
          statement("UPDATE reg_values SET type=?3, data=?4 WHERE key=?1 AND folded=?2");
      s.bind(1, key).bind(2, folded).bind(3, static_cast<std::int64_t>(v.type)).bindBlob(4, v.data);
      if (!s.run()) return false;
      updated = sqlite3_changes(db_->handle()) > 0;
    }
    if (!updated) {
      SqliteStatement s = statement(
          "INSERT INTO reg_values(key, folded, name, seq, type, data) VALUES(?1, ?2, ?3,"
          " (SELECT COALESCE(MAX(seq), 0) + 1 FROM reg_values WHERE key=?1), ?4, ?5)");
      s.bind(1, key).bind(2, folded).bind(3, v.name).bind(4, static_cast<std::int64_t>(v.type));
      s.bindBlob(5, v.data);
      if (!s.run()) return false;
    }
    return touch(key);
  }

  bool touch(std::int64_t key) {
    SqliteStatement s = statement("UPDATE reg_keys SET written=?2 WHERE id=?1");
    s.bind(1, key).bind(2, now());
    return s.run();
  }

  std::int64_t parentOf(std::int64_t key) {
    SqliteStatement s = statement("SELECT parent FROM reg_keys WHERE id=?1");
    s.bind(1, key);
    return s.next() ? s.integer(0) : 0;
  }

  bool hasSubkeys(std::int64_t key) {
    SqliteStatement s = statement("SELECT 1 FROM reg_keys WHERE parent=?1 LIMIT 1");
    s.bind(1, key);
    return s.next();
  }

  std::vector<RegistryValue> readValues(SqliteStatement& s) {
    std::vector<RegistryValue> out;
    while (s.next()) {
      RegistryValue v;
      v.name = s.text(0);
      v.type = static_cast<std::uint32_t>(s.integer(1));
      v.data = s.blob(2);
      out.push_back(std::move(v));
    }
    return out;
  }

 private:
  static std::int64_t now() { return Clock::get().unixMs(); }

  std::optional<std::int64_t> insertKey(std::string_view hive, std::int64_t parent,
                                        std::string_view name, std::string_view folded) {
    SqliteStatement s = statement(
        "INSERT INTO reg_keys(hive, parent, name, folded_name, folded_path, written)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    s.bind(1, hive)
        .bind(2, parent)
        .bind(3, name)
        .bind(4, RegistryFold(name))
        .bind(5, folded)
        .bind(6, now());
    if (!s.run()) return std::nullopt;
    return sqlite3_last_insert_rowid(db_->handle());
  }

  std::optional<std::int64_t> makeHive(std::string_view hive) {
    std::optional<std::int64_t> root = insertKey(hive, 0, "", "");
    if (!root) return std::nullopt;
    for (const RegistrySeedKey& key : RegistrySeed(hive)) {
      std::optional<std::int64_t> k = createPath(hive, key.path, nullptr);
      if (!k) return std::nullopt;
      for (const RegistryValue& v : key.values) {
        if (!storeValue(*k, v)) return std::nullopt;
      }
    }
    return root;
  }

  static std::atomic<unsigned>& Forks() {
    static std::atomic<unsigned>* forks = [] {
      ::pthread_atfork(nullptr, nullptr, [] { Forks().fetch_add(1, std::memory_order_relaxed); });
      return new std::atomic<unsigned>(0);
    }();
    return *forks;
  }

  std::unique_ptr<RegistryDatabase> db_;
  RegistryCache cache_;
  unsigned forks_ = 0;
  unsigned rootGeneration_ = 0;
  std::string file_;
  std::unordered_map<std::string, std::int64_t> hiveRoots_;
};

}  // namespace sim

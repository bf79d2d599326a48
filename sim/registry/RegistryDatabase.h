// The registry's SQLite connection: the file, its schema and the transaction brackets.
//
// Keys are rows with an id (never reused, so a handle notices a key deleted and made again),
// their hive, their parent's id (0 for a hive root), the spelling of their first creation,
// and their name and whole path folded to upper case, as the platform compares names. Values
// belong to a key by its id and keep a sequence number of their first setting, which is the
// platform's enumeration order. Deleting a key deletes its values with it.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "sim/registry/RegistryGeneration.h"

namespace sim {

class RegistryDatabase {
 public:
  // Opens (creating when missing) the database file; null on failure, with SQLite's reason.
  static std::unique_ptr<RegistryDatabase> open(const std::filesystem::path& file,
                                                std::string* error = nullptr);
  // Whether the file can serve as the registry: opened and a write transaction taken and given
  // back, on a connection of its own. nullopt when it can, else a one-line reason. A database
  // another program holds locked is waited for up to `wait`, and waiting() is told once when
  // the wait begins. Nothing stored is changed: a file that is no database stays as it is.
  static std::optional<std::string> probe(const std::filesystem::path& file,
                                          std::chrono::milliseconds wait,
                                          const std::function<void(const std::string&)>& waiting);
  // Makes what was committed durable against a crash of the whole machine (RegFlushKey, exit):
  // commits are only written to the log, the log is synced and folded into the file here.
  bool flush();
  ~RegistryDatabase();
  RegistryDatabase(const RegistryDatabase&) = delete;
  RegistryDatabase& operator=(const RegistryDatabase&) = delete;

  sqlite3* handle() const { return db_; }
  // The count of writes every process on this database shares (RegistryCache trusts it).
  const RegistryGeneration& generation() const { return generation_; }
  // A write transaction that takes the write lock at once, so two processes never deadlock
  // upgrading read locks. The shared count of writes is odd from here until the transaction
  // ends (commit or rollback).
  bool begin();
  // false (and rolled back) when the commit fails.
  bool commit();
  void rollback();
  // The last write that failed, as one line naming the file and the cause ("" when none
  // failed since the last call), and forgets it.
  std::string takeFailure() { return std::exchange(failure_, std::string()); }
  // Keeps the connection's last error as that failure when it is one of the disk's.
  void noteFailure();
  // After fork() the child must not touch the parent's connection (SQLite's locks are per
  // process); leak it instead of closing it.
  void abandon() {
    db_ = nullptr;
    kept_.clear();
  }

  // The statement for the SQL text, prepared once and kept for the connection's life (the
  // same few statements serve every registry call), or nullptr while the kept one is lent out
  // (a nested use prepares its own). A lent statement comes back reset and unbound.
  sqlite3_stmt* lend(const char* sql);
  void giveBack(sqlite3_stmt* stmt);

 private:
  RegistryDatabase(sqlite3* db, std::string file) : db_(db), file_(std::move(file)) {}
  bool exec(const char* sql);
  struct Kept {
    sqlite3_stmt* stmt = nullptr;
    bool lent = false;
  };
  sqlite3* db_;
  std::string file_;
  std::string failure_;
  std::unordered_map<std::string, Kept> kept_;
  RegistryGeneration generation_;
};

}  // namespace sim

#include "sim/registry/RegistryDatabase.h"

namespace sim {

namespace {
// Another process holding the write lock keeps it for one short transaction; wait for it
// rather than fail the caller's write.
constexpr int kBusyTimeoutMs = 10000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reg_keys("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT, hive TEXT NOT NULL, parent INTEGER NOT NULL,"
    "  name TEXT NOT NULL, folded_name TEXT NOT NULL, folded_path TEXT NOT NULL,"
    "  written INTEGER NOT NULL, UNIQUE(hive, folded_path));"
    "CREATE INDEX IF NOT EXISTS reg_keys_by_parent ON reg_keys(parent, folded_name);"
    "CREATE TABLE IF NOT EXISTS reg_values("
    "  key INTEGER NOT NULL REFERENCES reg_keys(id) ON DELETE CASCADE,"
    "  folded TEXT NOT NULL, name TEXT NOT NULL, seq INTEGER NOT NULL,"
    "  type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, folded));";
}  // namespace

std::unique_ptr<RegistryDatabase> RegistryDatabase::open(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    if (db) sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<RegistryDatabase> self(new RegistryDatabase(db));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // WAL lets readers in other processes go on while one writes; synchronous=FULL makes each
  // committed write survive a crash of the machine, not only of the process.
  if (!self->exec("PRAGMA journal_mode=WAL;") || !self->exec("PRAGMA synchronous=FULL;") ||
      !self->exec("PRAGMA foreign_keys=ON;") || !self->exec(kSchema)) {
    return nullptr;
  }
  return self;
}

RegistryDatabase::~RegistryDatabase() {
  if (db_) sqlite3_close(db_);
}

bool RegistryDatabase::exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool RegistryDatabase::begin() { return exec("BEGIN IMMEDIATE;"); }
bool RegistryDatabase::commit() {
  if (exec("COMMIT;")) return true;
  rollback();
  return false;
}
void RegistryDatabase::rollback() { exec("ROLLBACK;"); }

}  // namespace sim

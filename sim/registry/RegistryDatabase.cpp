#include "sim/registry/RegistryDatabase.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace sim {

namespace {

// The registry is the user's own: a new database file is made readable and writable by its
// owner alone, and SQLite gives its log files the database file's mode.
void CreatePrivate(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

// SQLite's reason, with the system's when it has one ("disk I/O error" alone does not say
// that the disk is full).
std::string Cause(sqlite3* db) {
  std::string cause = sqlite3_errmsg(db);
  if (const int system = sqlite3_system_errno(db); system != 0) cause += ": " + std::string(std::strerror(system));
  return cause;
}

// Why this process cannot write the file, or "" when it can.
std::string WriteRefusal(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return "";
  }
  return std::strerror(errno);
}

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

std::unique_ptr<RegistryDatabase> RegistryDatabase::open(const std::filesystem::path& file,
                                                         std::string* error) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  CreatePrivate(file);
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    if (error) *error = db ? sqlite3_errmsg(db) : "out of memory";
    if (db) sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<RegistryDatabase> self(new RegistryDatabase(db, file.string()));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // WAL lets readers in other processes go on while one writes. synchronous=NORMAL in WAL
  // mode: a commit is in the log before it returns, so a killed process never loses or tears
  // it, and the log is synced only at a checkpoint (flush(), and the close at exit) rather
  // than once for every value written.
  if (!self->exec("PRAGMA journal_mode=WAL;") || !self->exec("PRAGMA synchronous=NORMAL;") ||
      !self->exec("PRAGMA foreign_keys=ON;") || !self->exec(kSchema)) {
    if (error) *error = sqlite3_errmsg(db);
    return nullptr;
  }
  // The count of writes lives beside the database. A writer killed inside its transaction
  // left it odd, which trusts no memory of the registry in any process until a write ends:
  // end one here (the log already threw the killed writer's change away).
  if (self->generation_.open(file.string() + ".gen") &&
      !RegistryGeneration::trusted(self->generation_.read()) && self->exec("BEGIN IMMEDIATE;")) {
    self->generation_.endWrite();
    self->exec("ROLLBACK;");
  }
  return self;
}

std::optional<std::string> RegistryDatabase::probe(
    const std::filesystem::path& file, std::chrono::milliseconds wait,
    const std::function<void(const std::string&)>& waiting) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(file, ec);
  const bool empty = existed && std::filesystem::file_size(file, ec) == 0 && !ec;
  // The log files this probe makes go again when the database turns out unusable: a log the
  // next start cannot open would be blamed on the database.
  const std::filesystem::path logs[] = {file.string() + "-wal", file.string() + "-shm"};
  bool logExisted[2];
  for (int i = 0; i < 2; ++i) logExisted[i] = std::filesystem::exists(logs[i], ec);
  auto refuse = [&](sqlite3* open, std::string why) {
    sqlite3_close(open);
    // A database this probe made holds nothing: it goes with its logs.
    if (!existed) std::filesystem::remove(file, ec);
    for (int i = 0; i < 2; ++i) {
      if (!logExisted[i]) std::filesystem::remove(logs[i], ec);
    }
    return std::optional<std::string>(std::move(why));
  };
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (!existed) CreatePrivate(file);
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, sqlite3_close);
  if (rc != SQLITE_OK) {
    return file.string() + ": cannot open the registry database (" +
           (db ? sqlite3_errmsg(db) : "out of memory") + ")";
  }
  // Each step first without waiting, so a lock held elsewhere is told before it is waited for.
  bool told = false;
  auto step = [&](const char* sql) -> int {
    sqlite3_busy_timeout(db, 0);
    int r = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (r != SQLITE_BUSY && r != SQLITE_LOCKED) return r;
    if (!told && waiting) {
      waiting(file.string() + " is locked by another program; waiting up to " +
              std::to_string((wait.count() + 999) / 1000) + " s");
    }
    told = true;
    sqlite3_busy_timeout(db, static_cast<int>(wait.count()));
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  };
  // The probe writes nothing that must last: its log need not reach the disk before the
  // registry's own connection opens, and that connection takes the log over instead of the
  // probe folding it into the file at its close.
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The schema is tried inside the write transaction and rolled back: the registry's own
  // connection creates it.
  static constexpr const char* kSteps[] = {"PRAGMA journal_mode=WAL;", "BEGIN IMMEDIATE;", kSchema,
                                           "ROLLBACK;"};
  // A file this process may read but not write opens read-only, and every change would be
  // dropped without a word.
  if (const std::string refusal = WriteRefusal(file); !refusal.empty()) {
    return refuse(guard.release(), file.string() + ": the registry database cannot be written (" + refusal +
                                       "); make it writable for this user");
  }
  for (const char* sql : kSteps) {
    rc = step(sql);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      return file.string() + ": the registry database stayed locked by another program for " +
             std::to_string((wait.count() + 999) / 1000) + " s";
    }
    if (rc == SQLITE_NOTADB) {
      return refuse(guard.release(), file.string() + ": not a registry database (" + sqlite3_errmsg(db) +
                                         "); move it aside to start with a new registry");
    }
    if (rc != SQLITE_OK) {
      return refuse(guard.release(), file.string() + ": the registry database cannot be used (" + Cause(db) + ")");
    }
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    return refuse(guard.release(), file.string() + ": the registry database cannot be written (read-only)");
  }
  if (empty && waiting) waiting(file.string() + ": the registry database was empty; a new registry was made");
  return std::nullopt;
}

bool RegistryDatabase::flush() { return exec("PRAGMA wal_checkpoint(FULL);"); }

RegistryDatabase::~RegistryDatabase() {
  // Closing the last connection checkpoints the log into the file and syncs it.
  if (!db_) return;
  for (auto& [sql, kept] : kept_) sqlite3_finalize(kept.stmt);
  sqlite3_close(db_);
}

sqlite3_stmt* RegistryDatabase::lend(const char* sql) {
  if (!db_) return nullptr;
  auto [it, made] = kept_.try_emplace(sql);
  Kept& kept = it->second;
  if (kept.lent) return nullptr;
  if (!kept.stmt && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept.stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(kept.stmt);
    kept_.erase(it);
    return nullptr;
  }
  kept.lent = true;
  return kept.stmt;
}

void RegistryDatabase::giveBack(sqlite3_stmt* stmt) {
  // Reset at once: a statement left part-way through its rows would hold its read
  // transaction open, and the log could not be folded into the file behind it.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  for (auto& [sql, kept] : kept_) {
    if (kept.stmt == stmt) kept.lent = false;
  }
}

bool RegistryDatabase::exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void RegistryDatabase::noteFailure() {
  const int code = sqlite3_errcode(db_) & 0xFF;
  // A write refused for lack of room or by the disk is the one a caller cannot see coming.
  if (code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_READONLY || code == SQLITE_CANTOPEN) {
    failure_ = file_ + ": the registry cannot be written (" + Cause(db_) + ")";
  }
}

bool RegistryDatabase::begin() {
  if (exec("BEGIN IMMEDIATE;")) {
    generation_.beginWrite();
    return true;
  }
  noteFailure();
  return false;
}
bool RegistryDatabase::commit() {
  if (exec("COMMIT;")) {
    generation_.endWrite();
    return true;
  }
  noteFailure();
  rollback();
  return false;
}
void RegistryDatabase::rollback() {
  exec("ROLLBACK;");
  generation_.endWrite();
}

}  // namespace sim

/*
 * Wraps one prepared SQLite statement, borrowed from the database when it can lend one and
 * otherwise prepared here. Parameters are bound first, then next steps through rows whose columns
 * are read, or run executes to the end. A failure to prepare, bind or step is remembered in ok_,
 * so binds can be chained unchecked and next or run refuses afterwards.
 */
#include "sim/registry/SqliteStatement.h"

#include "sim/registry/RegistryDatabase.h"

namespace sim {

SqliteStatement::SqliteStatement(RegistryDatabase& db, const char* sql) {
  if ((stmt_ = db.lend(sql)) != nullptr) {
    owner_ = &db;
    return;
  }
  if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
    stmt_ = nullptr;
    ok_ = false;
  }
}

// owner_ is set only for a lent statement, which goes back to its database; one prepared here is
// finalized.
SqliteStatement::~SqliteStatement() {
  if (!stmt_) return;
  if (owner_) {
    owner_->giveBack(stmt_);
  } else {
    sqlite3_finalize(stmt_);
  }
}

// SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound and die before
// the step.
SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
  if (stmt_ && sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT) != SQLITE_OK) {
    ok_ = false;
  }
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
  if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) ok_ = false;
  return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::span<const std::uint8_t> bytes) {
  if (!stmt_) return *this;
  // A zero-length blob bound from a null pointer would become SQL NULL; an empty value is
  // still a value, so bind an explicit empty blob.
  int rc = bytes.empty() ? sqlite3_bind_zeroblob(stmt_, index, 0)
                         : sqlite3_bind_blob(stmt_, index, bytes.data(),
                                             static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) ok_ = false;
  return *this;
}

// False means either no more rows or a failure; only the failure clears ok_.
bool SqliteStatement::next() {
  if (!ok()) return false;
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) ok_ = false;
  return false;
}

bool SqliteStatement::run() {
  if (!ok()) return false;
  int rc;
  while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) ok_ = false;
  return ok_;
}

std::string SqliteStatement::text(int column) const {
  const unsigned char* p = sqlite3_column_text(stmt_, column);
  // Asked after the text call, which may convert the column and so change its length in bytes.
  int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

std::int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::vector<std::uint8_t> SqliteStatement::blob(int column) const {
  const void* p = sqlite3_column_blob(stmt_, column);
  int n = sqlite3_column_bytes(stmt_, column);
  // SQLite returns a null pointer for a zero-length blob, so an empty blob and NULL both read as
  // an empty vector.
  if (!p || n <= 0) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(p);
  return std::vector<std::uint8_t>(bytes, bytes + n);
}

}  // namespace sim

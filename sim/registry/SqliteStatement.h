// One prepared statement of the registry database, given back to the database (or finalised,
// when it was one of its own) when it goes out of scope, so an early return on an error never
// leaks it.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class RegistryDatabase;

class SqliteStatement {
 public:
  // The database's kept statement for the text when it is free, else one of its own.
  SqliteStatement(RegistryDatabase& db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool ok() const { return stmt_ != nullptr && ok_; }

  // Parameters are numbered from 1, as SQLite does.
  SqliteStatement& bind(int index, std::string_view text);
  SqliteStatement& bind(int index, std::int64_t value);
  SqliteStatement& bindBlob(int index, std::span<const std::uint8_t> bytes);

  // true while a row is available.
  bool next();
  // Runs to completion; true when the statement finished without error.
  bool run();

  std::string text(int column) const;
  std::int64_t integer(int column) const;
  std::vector<std::uint8_t> blob(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = true;
  RegistryDatabase* owner_ = nullptr;  // the database that lent stmt_, or null: ours to finalize
};

}  // namespace sim

/*
 * Plants two triggers in the machine root's registry.db for the object's lifetime and drops them
 * at the end. Each statement runs over a short connection of its own; the refusal stays in the
 * database file, so it reaches the writes of other connections too.
 */
#include "tests/support/RefusedRegistryWrites.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "sim/core/MachineRoot.h"
#include "sim/registry/RegistryNames.h"

namespace testsupport {

namespace {

// The database's triggers run in the program's own writes and abort them.
std::string Trigger(const char* name, const char* event, const std::string& folded) {
  // The subquery runs at write time, before the row exists, so the named value can itself be added
  // to a key that lacks it; from then on that key refuses.
  return std::string("CREATE TRIGGER IF NOT EXISTS ") + name + " BEFORE " + event +
         " ON reg_values WHEN NEW.key IN (SELECT key FROM reg_values WHERE folded = '" + folded +
         "') BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;";
}

}  // namespace

RefusedRegistryWrites::RefusedRegistryWrites(const std::string& heldValueName) {
  const std::string folded = sim::RegistryFold(heldValueName);
  // A SQLite trigger covers one event, so adding and changing need one each.
  Exec(Trigger("test_refuse_insert", "INSERT", folded));
  Exec(Trigger("test_refuse_update", "UPDATE", folded));
}

RefusedRegistryWrites::~RefusedRegistryWrites() {
  Exec("DROP TRIGGER IF EXISTS test_refuse_insert;");
  Exec("DROP TRIGGER IF EXISTS test_refuse_update;");
}

void RefusedRegistryWrites::Exec(const std::string& sql) {
  const std::string file = (sim::MachineRoot::path() / "registry.db").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << file;
  // Waits up to five seconds for a lock another connection holds, instead of failing at once.
  sqlite3_busy_timeout(db, 5000);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error != nullptr ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

}  // namespace testsupport

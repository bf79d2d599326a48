// The registry database keeps its prepared statements for the connection's life; a kept
// statement must behave as a fresh one every time it is lent.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempMachine.h"
#include "sim/registry/RegistryDatabase.h"
#include "sim/registry/SqliteStatement.h"

namespace {

constexpr const char* kNames = "SELECT name FROM reg_keys WHERE hive=?1 ORDER BY name";

class KeptStatement : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = machine_.root() / "kept.db";
    db_ = sim::RegistryDatabase::open(file_);
    ASSERT_TRUE(db_);
    ASSERT_EQ(sqlite3_exec(db_->handle(),
                           "INSERT INTO reg_keys(hive, parent, name, folded_name, folded_path, written) VALUES"
                           " ('HKLM', 0, 'a', 'A', 'A', 0), ('HKLM', 0, 'b', 'B', 'B', 0),"
                           " ('HKLM', 0, 'c', 'C', 'C', 0), ('HKCU', 0, 'z', 'Z', 'Z', 0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  std::vector<std::string> all(sim::SqliteStatement& s) {
    std::vector<std::string> out;
    while (s.next()) out.push_back(s.text(0));
    return out;
  }
  TempMachine machine_;
  std::filesystem::path file_;
  std::unique_ptr<sim::RegistryDatabase> db_;
};

TEST_F(KeptStatement, ANestedUseOfTheSameTextDoesNotDisturbTheOuterOne) {
  sim::SqliteStatement outer(*db_, kNames);
  outer.bind(1, std::string_view("HKLM"));
  ASSERT_TRUE(outer.next());
  EXPECT_EQ(outer.text(0), "a");
  {
    sim::SqliteStatement inner(*db_, kNames);
    inner.bind(1, std::string_view("HKCU"));
    EXPECT_EQ(all(inner), std::vector<std::string>{"z"});
  }
  ASSERT_TRUE(outer.next());
  EXPECT_EQ(outer.text(0), "b");
}

TEST_F(KeptStatement, ALentStatementComesBackResetAndUnbound) {
  {
    sim::SqliteStatement first(*db_, kNames);
    first.bind(1, std::string_view("HKLM"));
    ASSERT_TRUE(first.next());  // given back part-way through its rows
  }
  sim::SqliteStatement again(*db_, kNames);
  EXPECT_TRUE(all(again).empty()) << "the last binding was kept";
  sim::SqliteStatement bound(*db_, kNames);
  bound.bind(1, std::string_view("HKLM"));
  EXPECT_EQ(all(bound), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(KeptStatement, AStatementGivenBackPartWayHoldsNoReadTransaction) {
  {
    sim::SqliteStatement names(*db_, kNames);
    names.bind(1, std::string_view("HKLM"));
    ASSERT_TRUE(names.next());
  }
  // Another connection writes and folds the whole log into the file: a reader still open on
  // an older snapshot would keep the checkpoint from getting through.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, "UPDATE reg_keys SET written=1;", nullptr, nullptr, nullptr), SQLITE_OK);
  int log = -1, folded = -1;
  EXPECT_EQ(sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log, &folded), SQLITE_OK);
  EXPECT_EQ(log, 0);
  sqlite3_close(other);
}

}  // namespace

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TempMachine.h"
#include "sim/registry/RegistryStore.h"
#include "sim/registry/RegistryTransaction.h"

namespace {

using sim::RegistryStore;
using sim::RegistryValue;

RegistryValue text(const std::string& name, const std::string& s, std::uint32_t type = 1) {
  RegistryValue v;
  v.name = name;
  v.type = type;
  v.data.assign(s.begin(), s.end());
  return v;
}

std::string asText(const std::optional<RegistryValue>& v) {
  return v ? std::string(v->data.begin(), v->data.end()) : std::string("<missing>");
}

TEST(RegistryStore, CreatesParentsAndTellsWhetherNew) {
  TempMachine m;
  RegistryStore& s = RegistryStore::get();
  bool created = false;
  EXPECT_TRUE(s.createKey("HKLM", "SOFTWARE\\Velmora\\Skylet\\Profiles", &created));
  EXPECT_TRUE(created);
  EXPECT_TRUE(s.keyExists("HKLM", "SOFTWARE\\Velmora"));
  EXPECT_TRUE(s.keyExists("HKLM", "software\\velmora\\SKYLET"));
  EXPECT_TRUE(s.createKey("HKLM", "Software\\VELMORA\\skylet\\profiles", &created));
  EXPECT_FALSE(created);
  // The first creation's spelling stays.
  EXPECT_EQ(s.subkeys("HKLM", "SOFTWARE\\Velmora"), std::vector<std::string>{"Skylet"});
}

TEST(RegistryStore, RejectsEmptyComponents) {
  TempMachine m;
  RegistryStore& s = RegistryStore::get();
  EXPECT_FALSE(s.createKey("HKLM", "A\\\\B"));
  EXPECT_FALSE(s.createKey("HKLM", "\\A"));
  EXPECT_TRUE(s.createKey("HKLM", "A\\B\\"));  // a trailing backslash is tolerated
  EXPECT_TRUE(s.keyExists("HKLM", "A\\B"));
}

TEST(RegistryStore, SubkeysEnumerateByUpperCasedName) {
  TempMachine m;
  RegistryStore& s = RegistryStore::get();
  for (const char* name : {"b", "A_B", "AB", "a", "0007", "0010"}) {
    ASSERT_TRUE(s.createKey("HKLM", std::string("T\\") + name));
  }
  // '_' sorts after the letters once both sides are upper case.
  std::vector<std::string> expected{"0007", "0010", "a", "AB", "A_B", "b"};
  EXPECT_EQ(s.subkeys("HKLM", "T"), expected);
}

TEST(RegistryStore, ValuesKeepTheOrderOfFirstSetting) {
  TempMachine m;
  RegistryStore& s = RegistryStore::get();
  ASSERT_TRUE(s.createKey("HKLM", "K"));
  ASSERT_TRUE(s.setValue("HKLM", "K", text("One", "1")));
  ASSERT_TRUE(s.setValue("HKLM", "K", text("Two", "2")));
  ASSERT_TRUE(s.setValue("HKLM", "K", text("Three", "3")));
  ASSERT_TRUE(s.setValue("HKLM", "K", text("ONE", "uno", 3)));  // replaced in place
  auto vals = s.values("HKLM", "K");
  ASSERT_EQ(vals.size(), 3u);
  EXPECT_EQ(vals[0].name, "One");
  EXPECT_EQ(vals[0].type, 3u);
  EXPECT_EQ(std::string(vals[0].data.begin(), vals[0].data.end()), "uno");
  EXPECT_EQ(vals[1].name, "Two");
  EXPECT_EQ(vals[2].name, "Three");
  ASSERT_TRUE(s.deleteValue("HKLM", "K", "two"));
  EXPECT_FALSE(s.deleteValue("HKLM", "K", "two"));
  ASSERT_TRUE(s.setValue("HKLM", "K", text("Two", "2")));  // set anew: now last
  vals = s.values("HKLM", "K");
  ASSERT_EQ(vals.size(), 3u);
  EXPECT_EQ(vals[2].name, "Two");
}

TEST(RegistryStore, KeepsExactlyTheBytesWritten) {
  TempMachine m;
  RegistryStore& s = RegistryStore::get();
  ASSERT_TRUE(s.createKey("HKLM", "K"));
  RegistryValue empty;
  empty.name = "Empty";
  empty.type = 1;
  ASSERT_TRUE(s.setValue("HKLM", "K", empty));
  RegistryValue bin;
  bin.name = "Bin";
  bin.type = 3;
  bin.data = {0, 1, 0, 0xFF, 0};
  ASSERT_TRUE(s.setValue("HKLM", "K", bin));
  auto e = s.getValue("HKLM", "K", "empty");
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->data.empty());
  auto b = s.getValue("HKLM", "K", "BIN");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->data, bin.data);
  EXPECT_FALSE(s.getValue("HKLM", "K", "Missing"));
  EXPECT_FALSE(s.setValue("HKLM", "NoKey", bin));
}

TEST(RegistryStore, DeletesOnlyLeafKeysUnlessAskedForTheTree) {
  TempMachine m;
  RegistryStore& s = RegistryStore::get();
  ASSERT_TRUE(s.createKey("HKLM", "P\\C\\G"));
  ASSERT_TRUE(s.createKey("HKLM", "P2"));  // "P2" must survive the deletion of "P"
  ASSERT_TRUE(s.setValue("HKLM", "P\\C\\G", text("V", "x")));
  EXPECT_FALSE(s.deleteKey("HKLM", "P"));
  EXPECT_FALSE(s.deleteKey("HKLM", "Missing"));
  EXPECT_FALSE(s.deleteKey("HKLM", ""));
  EXPECT_TRUE(s.deleteKey("HKLM", "P\\C\\G"));
  EXPECT_FALSE(s.keyExists("HKLM", "P\\C\\G"));
  ASSERT_TRUE(s.createKey("HKLM", "P\\C\\G"));
  EXPECT_FALSE(s.getValue("HKLM", "P\\C\\G", "V"));  // its values went with it
  EXPECT_TRUE(s.deleteTree("HKLM", "p"));
  EXPECT_FALSE(s.keyExists("HKLM", "P"));
  EXPECT_FALSE(s.keyExists("HKLM", "P\\C"));
  EXPECT_TRUE(s.keyExists("HKLM", "P2"));
}

TEST(RegistryStore, KeyIdentityChangesWhenRemade) {
  TempMachine m;
  RegistryStore& s = RegistryStore::get();
  ASSERT_TRUE(s.createKey("HKLM", "K"));
  auto first = s.keyInfo("HKLM", "K");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "K");
  ASSERT_TRUE(s.deleteKey("HKLM", "K"));
  EXPECT_FALSE(s.keyInfo("HKLM", "K"));
  ASSERT_TRUE(s.createKey("HKLM", "K"));
  auto second = s.keyInfo("HKLM", "K");
  ASSERT_TRUE(second);
  EXPECT_NE(first->id, second->id);
}

TEST(RegistryStore, NewHivesCarryTheirSeed) {
  TempMachine m("alice");
  RegistryStore& s = RegistryStore::get();
  EXPECT_TRUE(s.keyExists("HKLM", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"));
  EXPECT_TRUE(s.keyExists("HKLM", "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters"));
  EXPECT_TRUE(s.keyExists("HKLM", "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon"));
  auto local = s.getValue(sim::UserHive("alice"), "Volatile Environment", "LOCALAPPDATA");
  ASSERT_TRUE(local);
  EXPECT_EQ(local->type, 1u);
  // The platform's own writers keep the terminator of a REG_SZ.
  EXPECT_EQ(asText(local), std::string("C:\\Users\\alice\\AppData\\Local") + '\0');
}

TEST(RegistryStore, EachMachineRootHasItsOwnRegistry) {
  std::filesystem::path firstRoot;
  {
    TempMachine a;
    firstRoot = a.root();
    ASSERT_TRUE(RegistryStore::get().createKey("HKLM", "OnlyInA"));
    {
      TempMachine b;
      EXPECT_FALSE(RegistryStore::get().keyExists("HKLM", "OnlyInA"));
      EXPECT_EQ(RegistryStore::get().databasePath(), (b.root() / "registry.db").string());
    }
    sim::MachineRoot::set(firstRoot);
    EXPECT_TRUE(RegistryStore::get().keyExists("HKLM", "OnlyInA"));
  }
}

// How many of the process's open files are the registry database of the root.
int OpenDatabaseFiles(const std::filesystem::path& root) {
  const std::filesystem::path database = root / "registry.db";
  int n = 0;
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkError;
    if (std::filesystem::read_symlink(fd.path(), linkError) == database) ++n;
  }
  return n;
}

// Every kind of call goes through the one connection of the process: a connection each
// would open the database again for every kind of call, each with a schema of its own to
// read, statements of its own to prepare and locks of its own to take.
TEST(RegistryStore, EveryKindOfCallSharesTheProcesssOneConnection) {
  TempMachine m;
  RegistryStore& s = RegistryStore::get();
  ASSERT_TRUE(s.createKey("HKLM", "SOFTWARE\\Shared\\Inner"));
  ASSERT_TRUE(s.setValue("HKLM", "SOFTWARE\\Shared", text("One", "1")));
  sim::RegistryTransaction together;
  ASSERT_TRUE(together.setValue("HKLM", "SOFTWARE\\Shared", text("Two", "2")));
  ASSERT_TRUE(together.setValue("HKLM", "SOFTWARE\\Shared", text("Three", "3")));
  ASSERT_TRUE(together.commit());
  EXPECT_EQ(asText(s.getValue("HKLM", "SOFTWARE\\Shared", "two")), "2");
  EXPECT_TRUE(s.keyExists("HKLM", "SOFTWARE\\Shared"));
  EXPECT_EQ(s.subkeys("HKLM", "SOFTWARE\\Shared"), std::vector<std::string>{"Inner"});
  EXPECT_EQ(s.values("HKLM", "SOFTWARE\\Shared").size(), 3u);
  EXPECT_TRUE(s.keyInfo("HKLM", "SOFTWARE\\Shared").has_value());
  EXPECT_TRUE(s.deleteValue("HKLM", "SOFTWARE\\Shared", "One"));
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(s.databasePath(), (m.root() / "registry.db").string());
  EXPECT_EQ(OpenDatabaseFiles(m.root()), 1);
}

// Two processes on one root write at the same time; the busy timeout makes each wait for the
// other's transaction instead of failing, and nothing is lost.
TEST(RegistryStore, TwoProcessesWriteOneRootTogether) {
  TempMachine m;
  RegistryStore& s = RegistryStore::get();
  ASSERT_TRUE(s.createKey("HKLM", "Shared"));
  const std::filesystem::path park = m.root() / "park";
  sim::MachineRoot::set(park);
  ASSERT_TRUE(s.keyExists("HKLM", ""));  // this process's connection leaves the shared root
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    sim::MachineRoot::set(m.root());
    bool ok = true;
    for (int i = 0; i < 40; ++i) {
      ok =
          RegistryStore::get().setValue("HKLM", "Shared", text("child" + std::to_string(i), "c")) &&
          ok;
    }
    ::_exit(ok ? 0 : 1);
  }
  sim::MachineRoot::set(m.root());
  int failures = 0;
  for (int i = 0; i < 40; ++i) {
    failures += !s.setValue("HKLM", "Shared", text("parent" + std::to_string(i), "p"));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(failures, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(s.values("HKLM", "Shared").size(), 80u);
}

// A writer killed at any moment leaves the old value or the new one, never a mixture, keeps
// every write it finished, and a
// database that passes SQLite's integrity check. The writer is a child process with a
// connection of its own: before each fork this process parks its connection on another root,
// since an SQLite connection must not be carried across fork.
TEST(RegistryStore, WriterKilledMidWriteLeavesOldOrNew) {
  TempMachine m;
  RegistryStore& s = RegistryStore::get();
  ASSERT_TRUE(s.createKey("HKLM", "Crash"));
  const std::string a(64 * 1024, 'A'), b(64 * 1024, 'B');
  ASSERT_TRUE(s.setValue("HKLM", "Crash", text("V", a)));
  const std::filesystem::path park = m.root() / "park";
  for (int round = 0; round < 5; ++round) {
    sim::MachineRoot::set(park);
    ASSERT_TRUE(s.keyExists("HKLM", ""));
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(progress[0]);
      sim::MachineRoot::set(m.root());
      for (int i = 0;; ++i) {
        RegistryStore::get().setValue("HKLM", "Crash", text("V", i % 2 ? a : b));
        RegistryStore::get().setValue("HKLM", "Crash", text("Count", std::to_string(i)));
        char done = 'w';
        if (::write(progress[1], &done, 1) != 1) ::_exit(1);
      }
    }
    ::close(progress[1]);
    // Killed right after a varying number of finished rounds, while the next one is under way.
    char done;
    for (int i = 0; i <= round; ++i) ASSERT_EQ(::read(progress[0], &done, 1), 1);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(progress[0]);
    sim::MachineRoot::set(m.root());
    std::string v = asText(s.getValue("HKLM", "Crash", "V"));
    EXPECT_TRUE(v == a || v == b) << "round " << round << ": torn value of " << v.size()
                                  << " bytes";
    // Every round the writer reported finished is committed, and a killed process loses none.
    std::string count = asText(s.getValue("HKLM", "Crash", "Count"));
    EXPECT_GE(std::atoi(count.c_str()), round) << "round " << round << ": Count " << count;
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(s.databasePath().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// Settings written again unchanged (every timer tick) cost nothing on disk; a change of the
// bytes or of the type alone is written.
TEST(RegistryStore, AnUnchangedWriteLeavesTheDatabaseFilesUntouched) {
  TempMachine m;
  RegistryStore& s = RegistryStore::get();
  ASSERT_TRUE(s.createKey("HKLM", "Tick"));
  ASSERT_TRUE(s.setValue("HKLM", "Tick", text("State", "on")));
  const std::filesystem::path wal = s.databasePath() + "-wal";
  auto stamp = [&] {
    std::error_code ec;
    auto size = std::filesystem::file_size(wal, ec);
    auto time = std::filesystem::last_write_time(wal, ec);
    return std::make_pair(size, time.time_since_epoch().count());
  };
  struct Case {
    const char* name;
    RegistryValue value;
    bool written;
  };
  const Case cases[] = {
      {"same", text("State", "on"), false},
      {"same, other case of the name", text("STATE", "on"), false},
      {"other bytes", text("State", "off"), true},
      {"other type", text("State", "off", 2), true},
  };
  for (const Case& c : cases) {
    auto before = stamp();
    ASSERT_TRUE(s.setValue("HKLM", "Tick", c.value)) << c.name;
    EXPECT_EQ(stamp() != before, c.written) << c.name;
    auto now = s.getValue("HKLM", "Tick", "State");
    ASSERT_TRUE(now) << c.name;
    EXPECT_EQ(now->type, c.value.type) << c.name;
    EXPECT_EQ(now->data, c.value.data) << c.name;
  }
}

}  // namespace

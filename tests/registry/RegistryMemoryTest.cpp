// The registry answers from memory while nobody writes, as the platform's does: a program that
// opens a key, reads a setting and writes it back unchanged on every tick asks the database
// nothing. What another process writes, and what a writer cut off inside its transaction may
// have landed, is seen at the next read all the same.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>

#include "TempMachine.h"
#include "platform/registry/Registry.h"
#include "sim/registry/RegistryDatabase.h"
#include "sim/registry/RegistryStore.h"
#include "tests/support/CaseName.h"

namespace {

// Every statement the registry runs goes through these two calls of the database library; this
// test program stands in front of them and counts.
std::atomic<long> g_statements{0};

}  // namespace

extern "C" {

int sqlite3_step(sqlite3_stmt* stmt) {
  static auto next = reinterpret_cast<int (*)(sqlite3_stmt*)>(::dlsym(RTLD_NEXT, "sqlite3_step"));
  g_statements.fetch_add(1, std::memory_order_relaxed);
  return next(stmt);
}

int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* arg,
                 char** error) {
  static auto next = reinterpret_cast<int (*)(sqlite3*, const char*, int (*)(void*, int, char**, char**),
                                              void*, char**)>(::dlsym(RTLD_NEXT, "sqlite3_exec"));
  g_statements.fetch_add(1, std::memory_order_relaxed);
  return next(db, sql, callback, arg, error);
}

}  // extern "C"

namespace {

const char* const kDriverKey = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e972}\\0007";

DWORD Dword(HKEY key, const char* name, LSTATUS* status = nullptr) {
  DWORD value = 0xFFFFFFFF, size = sizeof value, type = 0;
  const LSTATUS s = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  if (status) *status = s;
  return s == ERROR_SUCCESS ? value : 0xFFFFFFFF;
}

LSTATUS SetDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// What a tick does with the driver key: open it, read a switch, write a setting back.
DWORD Tick(DWORD write) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDriverKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const DWORD read = Dword(key, "CountryRegion");
  EXPECT_EQ(SetDword(key, "TGnWifiTest", write), ERROR_SUCCESS);
  RegCloseKey(key);
  return read;
}

// Runs body in a forked child, which ends with its answer as the exit status (0 = done).
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

class RegistryMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kDriverKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, "CountryRegion", 5), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, "TGnWifiTest", 0), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  TempMachine machine_;
};

TEST_F(RegistryMemory, AnUnchangedTickAsksTheDatabaseNothing) {
  EXPECT_EQ(Tick(0), 5u);  // what the first tick reads is kept
  g_statements = 0;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Tick(0), 5u);
  EXPECT_EQ(g_statements.load(), 0) << "statements run by 50 ticks of an unchanged registry";
  // Enumerating and asking the key's facts come from memory too, once read.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDriverKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  char name[64];
  DWORD chars = sizeof name;
  EXPECT_EQ(RegEnumValueA(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  g_statements = 0;
  chars = sizeof name;
  EXPECT_EQ(RegEnumValueA(key, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "TGnWifiTest");
  EXPECT_EQ(g_statements.load(), 0);
  RegCloseKey(key);

  // A write that changes something is written, and read back as written.
  EXPECT_EQ(Tick(1), 5u);
  HKEY again = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDriverKey, 0, KEY_READ, &again), ERROR_SUCCESS);
  EXPECT_EQ(Dword(again, "TGnWifiTest"), 1u);
  RegCloseKey(again);
  EXPECT_GT(g_statements.load(), 0);
}

// What another process does to the registry, and what this one then sees through a handle it
// opened and read from before.
struct OtherWrite {
  const char* name;
  std::function<LSTATUS(HKEY driverKey)> other;
  std::function<void(HKEY driverKey)> seen;
};

std::ostream& operator<<(std::ostream& os, const OtherWrite& c) { return os << c.name; }

class AnotherProcess : public RegistryMemory, public ::testing::WithParamInterface<OtherWrite> {};

TEST_P(AnotherProcess, WritesWhatTheNextReadHere) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDriverKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  // Everything the case looks at is read once, and so kept.
  EXPECT_EQ(Dword(key, "CountryRegion"), 5u);
  char name[64];
  DWORD chars = sizeof name;
  EXPECT_EQ(RegEnumKeyExA(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  g_statements = 0;
  EXPECT_EQ(Dword(key, "CountryRegion"), 5u);
  ASSERT_EQ(g_statements.load(), 0) << "the second read was not answered from memory";
  ASSERT_EQ(InChild([&] {
              HKEY own = nullptr;
              if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDriverKey, 0, KEY_ALL_ACCESS, &own) != ERROR_SUCCESS) return 1;
              const LSTATUS s = GetParam().other(own);
              RegCloseKey(own);
              return s == ERROR_SUCCESS ? 0 : 2;
            }),
            0);
  GetParam().seen(key);
  RegCloseKey(key);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnotherProcess,
    ::testing::Values(
        OtherWrite{"ChangesAValue", [](HKEY k) { return SetDword(k, "CountryRegion", 7); },
                   [](HKEY k) { EXPECT_EQ(Dword(k, "CountryRegion"), 7u); }},
        OtherWrite{"DeletesAValue", [](HKEY k) { return RegDeleteValueA(k, "CountryRegion"); },
                   [](HKEY k) {
                     LSTATUS s = ERROR_SUCCESS;
                     Dword(k, "CountryRegion", &s);
                     EXPECT_EQ(s, ERROR_FILE_NOT_FOUND);
                   }},
        OtherWrite{"MakesASubkey",
                   [](HKEY k) {
                     HKEY made = nullptr;
                     const LSTATUS s =
                         RegCreateKeyExA(k, "Default", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr);
                     RegCloseKey(made);
                     return s;
                   },
                   [](HKEY k) {
                     char name[64];
                     DWORD chars = sizeof name;
                     EXPECT_EQ(RegEnumKeyExA(k, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
                     EXPECT_STREQ(name, "Default");
                   }},
        OtherWrite{"DeletesTheKey", [](HKEY) { return RegDeleteTreeA(HKEY_LOCAL_MACHINE, kDriverKey); },
                   [](HKEY k) {
                     LSTATUS s = ERROR_SUCCESS;
                     Dword(k, "CountryRegion", &s);
                     EXPECT_EQ(s, ERROR_KEY_DELETED);
                     HKEY gone = nullptr;
                     EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDriverKey, 0, KEY_READ, &gone),
                               ERROR_FILE_NOT_FOUND);
                   }}),
    [](const ::testing::TestParamInfo<OtherWrite>& info) { return std::string(info.param.name); });

// A writer killed after its commit landed and before it could say so leaves the count odd:
// nothing this process kept may be believed then, and the change is read from the database.
// The next opening of the registry settles the count, and memory serves again.
TEST_F(RegistryMemory, AWriterCutOffAfterItsCommitIsSeenAndTheNextOpenTrustsMemoryAgain) {
  EXPECT_EQ(Tick(0), 5u);
  const std::string file = sim::RegistryStore::get().databasePath();
  ASSERT_EQ(InChild([&] {
              std::unique_ptr<sim::RegistryDatabase> db = sim::RegistryDatabase::open(file);
              if (!db || !db->begin()) return 1;
              // The change lands, and the process ends before the transaction's end is told.
              const char* sql = "UPDATE reg_values SET data=x'09000000' WHERE folded='COUNTRYREGION';";
              if (sqlite3_exec(db->handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) return 2;
              if (sqlite3_exec(db->handle(), "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
              ::_exit(0);
            }),
            0);
  EXPECT_EQ(Tick(0), 9u);
  g_statements = 0;
  EXPECT_EQ(Tick(0), 9u);
  EXPECT_GT(g_statements.load(), 0) << "a count left odd was trusted";

  // This process opens the registry anew (as the next start would).
  sim::MachineRoot::set(machine_.root() / "elsewhere");
  sim::RegistryStore::get().keyExists("HKLM", "");
  sim::MachineRoot::set(machine_.root());
  EXPECT_EQ(Tick(0), 9u);
  g_statements = 0;
  EXPECT_EQ(Tick(0), 9u);
  EXPECT_EQ(g_statements.load(), 0);
}

}  // namespace

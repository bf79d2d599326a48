// Registry transactions: what a transaction's keys change is seen by the transaction alone
// and lands at the commit all together (also for a writer killed at any moment), or not at
// all when the transaction ends any other way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/Transaction.h"
#include "TempMachine.h"
#include "platform/kernel/Time.h"
#include "platform/registry/Registry.h"
#include "sim/core/Clock.h"
#include "tests/support/KillRounds.h"

namespace {

constexpr const char* kKey = "SOFTWARE\\Skylet\\TransactionTest";
// A commit has to cover many separate values, so that one which landed only in part shows up as
// values that disagree.
constexpr int kValues = 36;

std::string Name(int n) { return "Value" + std::to_string(n); }

// The timeout is in milliseconds, and 0 means the transaction never times out. A failure comes
// back as INVALID_HANDLE_VALUE, not as null, and the caller closes the handle.
HANDLE NewTransaction(DWORD timeout = 0) { return CreateTransaction(nullptr, nullptr, 0, 0, 0, timeout, nullptr); }

// The size counts the terminating null, as REG_SZ data should: "old" is stored as 4 bytes.
LSTATUS SetText(HKEY key, const std::string& name, const std::string& text) {
  return RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1));
}

std::string Text(HKEY key, const std::string& name) {
  char data[64] = {};
  // One byte of the zeroed buffer is held back, so the result ends in a null even if the stored
  // data has none. Any failed query, not just an absent value, reads as "(missing)"; so would a
  // text of more than 62 characters, which no longer fits the 63 bytes with its null.
  DWORD size = sizeof data - 1;
  const LSTATUS rc = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  return rc == ERROR_SUCCESS ? std::string(data) : "(missing)";
}

// What others see: the committed value, outside any transaction.
std::string Committed(const std::string& name, const char* path = kKey) {
  HKEY key = nullptr;
  // The key is opened afresh at each call, without a transaction handle. "(no key)" keeps an
  // absent key apart from an absent value.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return "(no key)";
  const std::string text = Text(key, name);
  RegCloseKey(key);
  return text;
}

// Every value set to text in one transaction.
BOOL SetAll(const std::string& text) {
  HANDLE transaction = NewTransaction();
  HKEY key = nullptr;
  // Creating instead of opening lets the same call serve the first write on a fresh machine and
  // every later one.
  if (RegCreateKeyTransactedA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr, transaction, nullptr) != ERROR_SUCCESS) {
    CloseHandle(transaction);
    return FALSE;
  }
  for (int n = 0; n < kValues; ++n) SetText(key, Name(n), text);
  const BOOL committed = CommitTransaction(transaction);
  RegCloseKey(key);
  CloseHandle(transaction);
  return committed;
}

// "old", "new", or where the values disagree.
std::string Stored() {
  // The first value is the yardstick. With Value0 at "new" and Value1 still at "old" the result is
  // "mixed at Value1: old". A deleted value reads "(missing)" and so counts as a disagreement too.
  const std::string first = Committed(Name(0));
  for (int n = 1; n < kValues; ++n) {
    if (Committed(Name(n)) != first) return "mixed at " + Name(n) + ": " + Committed(Name(n));
  }
  return first;
}

// Follows one transaction through three stages: changes pending, changes committed, and handles
// used after the end. Each stage compares what the transacted key reads with what Committed reads
// from outside.
TEST(RegistryTransaction, ItsChangesAreItsOwnUntilTheCommitLandsThemTogether) {
  TempMachine machine;
  HANDLE transaction = NewTransaction();
  ASSERT_NE(transaction, INVALID_HANDLE_VALUE);
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyTransactedA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                    nullptr, &key, &disposition, transaction, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  // Zeta is set before Alpha, so the enumeration below can tell the order of setting from
  // alphabetical order.
  ASSERT_EQ(SetText(key, "Zeta", "1"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key, "Alpha", "2"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key, "zeta", "3"), ERROR_SUCCESS);  // the same value, its first spelling kept
  HKEY child = nullptr;
  // The child is made with the plain, non-transacted call. It belongs to the transaction only
  // because its parent handle does, which the checks before and after the commit depend on.
  ASSERT_EQ(RegCreateKeyExA(key, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(SetText(child, "Inner", "4"), ERROR_SUCCESS);

  // The transaction reads its own changes: values in the order of their first setting, the
  // new subkey among the subkeys.
  EXPECT_EQ(Text(key, "ZETA"), "3");
  char name[32];
  DWORD chars = sizeof name;
  ASSERT_EQ(RegEnumValueA(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Zeta");
  // The enumeration call overwrites the count with the length it found. After "Zeta" it holds 4,
  // too little for "Child" and its null, so it must be set back to the buffer size.
  chars = sizeof name;
  ASSERT_EQ(RegEnumKeyExA(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Child");
  // Nobody else sees any of it, not even the key.
  EXPECT_EQ(Committed("Zeta"), "(no key)");

  ASSERT_TRUE(CommitTransaction(transaction));
  EXPECT_EQ(Committed("Zeta"), "3");
  EXPECT_EQ(Committed("Alpha"), "2");
  EXPECT_EQ(Committed("Inner", "SOFTWARE\\Skylet\\TransactionTest\\Child"), "4");
  // A key of a finished transaction serves nothing more, but still closes.
  EXPECT_EQ(SetText(key, "Late", "5"), ERROR_TRANSACTION_NOT_ACTIVE);
  // The read through the finished key fails, and Text turns that into "(missing)". The value
  // itself is committed, as the check through Committed has just shown.
  EXPECT_EQ(Text(key, "Zeta"), "(missing)");
  // Once committed, a transaction can be neither committed again nor rolled back, and both calls
  // give the same error.
  EXPECT_FALSE(CommitTransaction(transaction));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TRANSACTION_ALREADY_COMMITTED));
  EXPECT_FALSE(RollbackTransaction(transaction));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TRANSACTION_ALREADY_COMMITTED));
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_TRUE(CloseHandle(transaction));
  EXPECT_EQ(Committed("Late"), "(missing)");
}

// Every way a transaction ends without its commit drops all its changes.
struct EndingCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // In milliseconds. A value other than 0 also tells the test body that the handle is still open
  // after end has run.
  DWORD timeout;
  // Ends the transaction. With a timeout of 0 it must also close the handle, because the body then
  // leaves the handle alone.
  void (*end)(HANDLE transaction);
};

class TransactionEnding : public ::testing::TestWithParam<EndingCase> {};

// Commits "old" everywhere, changes every value inside a second transaction, ends that one as the
// case says, and expects the outside view to be unchanged.
TEST_P(TransactionEnding, DropsEveryChange) {
  TempMachine machine;
  sim::Clock::get().setVirtual();  // a timeout runs out when the test says so, not before
  ASSERT_TRUE(SetAll("old"));
  HANDLE transaction = NewTransaction(GetParam().timeout);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyTransactedA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_ALL_ACCESS, &key, transaction, nullptr),
            ERROR_SUCCESS);
  for (int n = 0; n < kValues; ++n) ASSERT_EQ(SetText(key, Name(n), "new"), ERROR_SUCCESS);
  // Adds a deletion to the pending writes, so both kinds of change are tested. If it alone landed,
  // Stored would return "mixed at Value1: old".
  ASSERT_EQ(RegDeleteValueA(key, Name(0).c_str()), ERROR_SUCCESS);
  EXPECT_EQ(Text(key, Name(0)), "(missing)");
  GetParam().end(transaction);
  EXPECT_EQ(Stored(), "old");
  EXPECT_EQ(SetText(key, Name(1), "late"), ERROR_TRANSACTION_NOT_ACTIVE);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // Only the timed-out case still has a handle here. The other two closed it in end, so using it
  // again would be an error of the test itself.
  if (GetParam().timeout) {
    EXPECT_FALSE(CommitTransaction(transaction));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TRANSACTION_ALREADY_ABORTED));
    CloseHandle(transaction);
  }
  // Checked a second time because a late write and, for the timeout, a late commit have been tried
  // since.
  EXPECT_EQ(Stored(), "old");
  // The clock is shared through get() and outlives this test, so later tests need it back on real
  // time.
  sim::Clock::get().setReal();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TransactionEnding,
    ::testing::Values(EndingCase{"Rollback", 0, [](HANDLE t) {
                                   // The first rollback ends the transaction; the second finds it
                                   // already aborted and must fail.
                                   EXPECT_TRUE(RollbackTransaction(t));
                                   EXPECT_FALSE(RollbackTransaction(t));
                                   EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TRANSACTION_ALREADY_ABORTED));
                                   CloseHandle(t);
                                 }},
                      EndingCase{"HandleClosed", 0, [](HANDLE t) { EXPECT_TRUE(CloseHandle(t)); }},
                      EndingCase{"TimedOut", 20, [](HANDLE) { sim::Clock::get().advance(20); }}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST(RegistryTransaction, AKilledWriterLeavesAllOldOrAllNewValues) {
  TempMachine machine;
  // Odd and even rounds write different texts, so two successive writes always differ and a commit
  // that landed in part leaves a mixture. Stored then returns a "mixed at" text in place of "old"
  // or "new".
  killrounds::Run(200, [](unsigned i) { SetAll(i % 2 ? "new" : "old"); }, Stored, 4);
}

TEST(RegistryTransaction, AStandardUserWritesNothingThroughOne) {
  TempMachine machine;
  ASSERT_TRUE(SetAll("old"));
  // The user changes only after SetAll, which needs write access to put the starting values in
  // place. The machine root stays the same, so those values remain.
  machine.setOs("skylet", "standard", false);
  HANDLE transaction = NewTransaction();
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyTransactedA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_ALL_ACCESS, &key, transaction, nullptr),
            ERROR_ACCESS_DENIED);
  // Reading through a transaction is still allowed. The write that follows is refused at once, not
  // put off until the commit.
  ASSERT_EQ(RegOpenKeyTransactedA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key, transaction, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(SetText(key, Name(0), "new"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyTransactedA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Skylet\\Other", 0, nullptr, 0, KEY_READ, nullptr,
                                    &key, nullptr, transaction, nullptr),
            ERROR_ACCESS_DENIED);
  // The refused calls left no change behind and did not abort the transaction, so it still
  // commits, with nothing to land.
  EXPECT_TRUE(CommitTransaction(transaction));
  RegCloseKey(key);
  CloseHandle(transaction);
  EXPECT_EQ(Stored(), "old");
}

// A key the transaction only opened is gone at the commit: nothing of the transaction lands,
// in that key or any other, and the commit says so.
TEST(RegistryTransaction, ACommitThatCannotLandWholeLandsNothing) {
  TempMachine machine;
  ASSERT_TRUE(SetAll("old"));
  HANDLE transaction = NewTransaction();
  HKEY made = nullptr;
  // This new key has nothing to do with the one that will vanish. A commit that applied changes
  // one by one could land it before meeting the failure.
  ASSERT_EQ(RegCreateKeyTransactedA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Skylet\\Made", 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &made, nullptr, transaction, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(SetText(made, "Made", "new"), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyTransactedA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_ALL_ACCESS, &key, transaction, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(SetText(key, Name(0), "new"), ERROR_SUCCESS);
  // The open transaction holds no lock on the key, so a delete from outside succeeds and the
  // conflict comes to light only at the commit.
  ASSERT_EQ(RegDeleteTreeA(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);  // another writer, meanwhile
  EXPECT_FALSE(CommitTransaction(transaction));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANTWRITE));
  // Not even the created key may exist, hence "(no key)" and not "(missing)".
  EXPECT_EQ(Committed("Made", "SOFTWARE\\Skylet\\Made"), "(no key)");
  RegCloseKey(key);
  RegCloseKey(made);
  CloseHandle(transaction);
}

TEST(RegistryTransaction, RefusesWhatIsNoTransaction) {
  TempMachine machine;
  HKEY key = nullptr;
  // A null transaction is a bad parameter, while a number that names no transaction, as in the
  // next call, is a bad handle. Callers can tell the two apart by the error code.
  EXPECT_EQ(RegOpenKeyTransactedA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegOpenKeyTransactedA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key,
                                  reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x7FFC)), nullptr),
            ERROR_INVALID_HANDLE);
  GUID unit{};
  // The second argument has to be null; passing a pointer makes the creation fail.
  EXPECT_EQ(CreateTransaction(nullptr, &unit, 0, 0, 0, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace

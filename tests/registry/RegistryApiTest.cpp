/*
 * Checks the registry API's status codes, sizes, rights and stored bytes against the answers
 * expected of Windows. Each test first builds a TempMachine, which fixes the user, the token and
 * whether the program runs under WOW64, and then calls the API on that machine's registry.
 * RegistryStore reaches the same data below the API, so a test can prepare keys without the calls
 * it is testing, or look at where a write really landed. Tables drive the opening, querying,
 * setting, creating and view tests, one call pattern per row; the remaining tests follow sequences
 * of calls on handles.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "TempMachine.h"
#include "platform/kernel/KernelObject.h"
#include "platform/registry/Registry.h"
#include "sim/registry/RegistryStore.h"
#include "tests/support/CaseName.h"

namespace {

const char* const kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Names a predefined root for printed cases. Roots outside the three listed, such as HKEY_USERS,
// print as "?".
std::string root(HKEY h) {
  if (h == HKEY_LOCAL_MACHINE) return "HKLM";
  if (h == HKEY_CURRENT_USER) return "HKCU";
  if (h == HKEY_CLASSES_ROOT) return "HKCR";
  return "?";
}

// Sets a value through the store, below the API, so tests of reading do not depend on writing.
void seed(const std::string& hive, const std::string& path, const std::string& name,
          std::uint32_t type, const std::vector<std::uint8_t>& data) {
  // A failed ASSERT returns from this helper alone; the calling test runs on with the failure
  // recorded. Tests seed several values under one key, so createKey has to succeed for a key that
  // already exists.
  ASSERT_TRUE(sim::RegistryStore::get().createKey(hive, path));
  ASSERT_TRUE(sim::RegistryStore::get().setValue(hive, path, sim::RegistryValue{name, type, data}));
}

// Adds no terminator. A caller that wants one stored appends '\0' to the string itself.
std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// ---------------------------------------------------------------------------------------
// Opening: token, root, subkey and rights against the platform's answer.

struct OpenCase {
  const char* token;
  HKEY root;
  const char* subKey;  // nullptr passes NULL
  REGSAM desired;
  LSTATUS expected;
};

// Gives gtest readable text for a case instead of a dump of its bytes. The rights come last
// because std::hex stays in force on the stream for integers printed after it.
std::ostream& operator<<(std::ostream& os, const OpenCase& c) {
  return os << c.token << " " << root(c.root) << "\\" << (c.subKey ? c.subKey : "(null)")
            << " sam=0x" << std::hex << c.desired;
}

class RegOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(RegOpen, AnswersAsThePlatform) {
  const OpenCase& c = GetParam();
  // The machine has to exist before the open, since its token decides which rights are granted.
  TempMachine m("skylet", c.token);
  HKEY h = nullptr;
  EXPECT_EQ(RegOpenKeyExA(c.root, c.subKey, 0, c.desired, &h), c.expected);
  if (c.expected == ERROR_SUCCESS) {
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
  } else {
    // Callers may test the handle instead of the status, so a refused open must leave it null.
    EXPECT_EQ(h, nullptr);
  }
}

// The rows also fix which error wins. A missing key answers ERROR_FILE_NOT_FOUND even when a
// standard user asks for full access, so existence is decided before rights. MAXIMUM_ALLOWED
// succeeds where KEY_ALL_ACCESS is refused, because it asks for whatever the token may have. A
// leading or doubled backslash is a bad path, but a single trailing one is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, RegOpen,
    ::testing::Values(
        OpenCase{"administrator", HKEY_LOCAL_MACHINE, kRun, KEY_ALL_ACCESS, ERROR_SUCCESS},
        OpenCase{"standard", HKEY_LOCAL_MACHINE, kRun, KEY_ALL_ACCESS, ERROR_ACCESS_DENIED},
        OpenCase{"standard", HKEY_LOCAL_MACHINE, kRun, KEY_SET_VALUE, ERROR_ACCESS_DENIED},
        OpenCase{"standard", HKEY_LOCAL_MACHINE, kRun, KEY_WRITE, ERROR_ACCESS_DENIED},
        OpenCase{"standard", HKEY_LOCAL_MACHINE, kRun, GENERIC_WRITE, ERROR_ACCESS_DENIED},
        OpenCase{"standard", HKEY_LOCAL_MACHINE, kRun, KEY_READ, ERROR_SUCCESS},
        OpenCase{"standard", HKEY_LOCAL_MACHINE, kRun, KEY_QUERY_VALUE, ERROR_SUCCESS},
        OpenCase{"standard", HKEY_LOCAL_MACHINE, kRun, MAXIMUM_ALLOWED, ERROR_SUCCESS},
        // A filtered administrator token does not write machine-wide keys either.
        OpenCase{"denyonly", HKEY_LOCAL_MACHINE, kRun, KEY_ALL_ACCESS, ERROR_ACCESS_DENIED},
        OpenCase{"standard", HKEY_CURRENT_USER, "Volatile Environment", KEY_ALL_ACCESS,
                 ERROR_SUCCESS},
        OpenCase{"administrator", HKEY_LOCAL_MACHINE, "NoSuchKey", KEY_READ, ERROR_FILE_NOT_FOUND},
        OpenCase{"standard", HKEY_LOCAL_MACHINE, "NoSuchKey", KEY_ALL_ACCESS, ERROR_FILE_NOT_FOUND},
        OpenCase{"administrator", HKEY_LOCAL_MACHINE, "\\SOFTWARE", KEY_READ, ERROR_BAD_PATHNAME},
        OpenCase{"administrator", HKEY_LOCAL_MACHINE, "SOFTWARE\\\\Microsoft", KEY_READ,
                 ERROR_BAD_PATHNAME},
        OpenCase{"administrator", HKEY_LOCAL_MACHINE, "", KEY_READ, ERROR_SUCCESS},
        OpenCase{"administrator", HKEY_LOCAL_MACHINE, nullptr, KEY_READ, ERROR_SUCCESS},
        OpenCase{"administrator", HKEY_LOCAL_MACHINE, "software\\MICROSOFT\\windows", KEY_READ,
                 ERROR_SUCCESS},
        OpenCase{"administrator", HKEY_LOCAL_MACHINE, "SOFTWARE\\", KEY_READ, ERROR_SUCCESS},
        OpenCase{"administrator", HKEY_CLASSES_ROOT, "", KEY_READ, ERROR_SUCCESS},
        OpenCase{"administrator", HKEY_USERS, "", KEY_READ, ERROR_INVALID_HANDLE}),
    testsupport::PrintedCaseName());

TEST(RegOpenHandle, EmptySubkeyOpensTheKeyItself) {
  TempMachine m;
  HKEY run = nullptr, again = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRun, 0, KEY_ALL_ACCESS, &run), ERROR_SUCCESS);
  // An empty subkey gives a second handle on the same key. The value written through it is then
  // found in the store under the Run path, and as the two handles differ, each needs its own
  // close.
  ASSERT_EQ(RegOpenKeyExA(run, "", 0, KEY_ALL_ACCESS, &again), ERROR_SUCCESS);
  const BYTE v[] = {'x'};
  ASSERT_EQ(RegSetValueExA(again, "Through", 0, REG_SZ, v, 1), ERROR_SUCCESS);
  EXPECT_TRUE(sim::RegistryStore::get().getValue("HKLM", kRun, "Through"));
  EXPECT_NE(run, again);
  RegCloseKey(again);
  RegCloseKey(run);
}

TEST(RegOpenHandle, CurrentUserIsTheLoggedOnUsersHive) {
  TempMachine m("alice");
  // Seeds the hive by the user's name, so the read through HKEY_CURRENT_USER succeeds only if that
  // root leads to alice's hive.
  seed(sim::UserHive("alice"), "Software\\Velmora", "Who", REG_SZ, bytes("alice"));
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Velmora", 0, KEY_READ, &h), ERROR_SUCCESS);
  char buf[16] = {};
  DWORD size = sizeof(buf);
  EXPECT_EQ(RegQueryValueExA(h, "Who", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size),
            ERROR_SUCCESS);
  // The stored text has no terminator and the API adds none, so the string is built from the
  // returned size, here 5.
  EXPECT_EQ(std::string(buf, size), "alice");
  RegCloseKey(h);
}

// ---------------------------------------------------------------------------------------
// Reading a value: buffer and size arguments against the platform's answer.

struct QueryCase {
  // Becomes the test's name through testsupport::CaseName. Keep the texts distinct, as gtest
  // refuses two cases with one name in a suite.
  const char* what;
  const char* name;
  bool passData;
  DWORD bufferSize;  // what *lpcbData holds on entry
  bool passSize;
  bool passReserved;
  LSTATUS expected;
  // Compared only when passSize is set; rows without a size pointer hold 0 here.
  DWORD sizeAfter;  // *lpcbData afterwards
  bool copied;      // the data reached the buffer
};

std::ostream& operator<<(std::ostream& os, const QueryCase& c) { return os << c.what; }

class RegQuery : public ::testing::TestWithParam<QueryCase> {};

// "Radio" is stored as the digit alone, without a terminator, as the radio switch writes it.
TEST_P(RegQuery, AnswersAsThePlatform) {
  const QueryCase& c = GetParam();
  TempMachine m;
  seed("HKLM", "SOFTWARE\\Q", "Radio", REG_SZ, bytes("1"));
  seed("HKLM", "SOFTWARE\\Q", "DriverDesc", REG_SZ,
       bytes(std::string("802.11n USB Wireless LAN Card") + '\0'));
  seed("HKLM", "SOFTWARE\\Q", "", REG_SZ, bytes(std::string("default") + '\0'));
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Q", 0, KEY_READ, &h), ERROR_SUCCESS);
  // 0xCC marks untouched bytes. None of the seeded values starts with it, so a changed first byte
  // proves that data was copied.
  std::vector<BYTE> buffer(64, 0xCC);
  DWORD size = c.bufferSize, type = 0xFFFF;
  DWORD reserved = 0;
  LSTATUS rc = RegQueryValueExA(h, c.name, c.passReserved ? &reserved : nullptr, &type,
                                c.passData ? buffer.data() : nullptr, c.passSize ? &size : nullptr);
  EXPECT_EQ(rc, c.expected);
  if (c.passSize) {
    EXPECT_EQ(size, c.sizeAfter);
  }
  // The type is reported even when the buffer is too small, so a caller can learn type and needed
  // size from one refused call.
  if (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
    EXPECT_EQ(type, REG_SZ);
  }
  EXPECT_EQ(buffer[0] != 0xCC, c.copied);
  // Nothing beyond the stored bytes is ever written, not even a terminator.
  if (c.copied) {
    // sizeAfter is the index of the first byte past the data: 30 for DriverDesc, well inside the
    // 64-byte buffer.
    EXPECT_EQ(buffer[c.sizeAfter], 0xCC);
  }
  RegCloseKey(h);
}

// The driver text has 29 characters plus its stored zero, hence 30. With a 29-byte buffer the call
// answers ERROR_MORE_DATA, sets the size to 30 and copies nothing, not even a part. A missing
// value or a bad argument leaves the caller's size at 64. Leaving out the size pointer is an error
// only when a data buffer is passed; asking for the type alone succeeds.
INSTANTIATE_TEST_SUITE_P(
    Table, RegQuery,
    ::testing::Values(
        QueryCase{"unterminated text, roomy buffer", "Radio", true, 64, true, false, ERROR_SUCCESS,
                  1, true},
        QueryCase{"size only", "DriverDesc", false, 0, true, false, ERROR_SUCCESS, 30, false},
        QueryCase{"exact buffer", "DriverDesc", true, 30, true, false, ERROR_SUCCESS, 30, true},
        QueryCase{"buffer one short", "DriverDesc", true, 29, true, false, ERROR_MORE_DATA, 30,
                  false},
        QueryCase{"zero buffer", "Radio", true, 0, true, false, ERROR_MORE_DATA, 1, false},
        QueryCase{"name differs in case", "driverdesc", true, 64, true, false, ERROR_SUCCESS, 30,
                  true},
        QueryCase{"default value by NULL", nullptr, true, 64, true, false, ERROR_SUCCESS, 8, true},
        QueryCase{"default value by empty name", "", true, 64, true, false, ERROR_SUCCESS, 8, true},
        QueryCase{"missing value", "Missing", true, 64, true, false, ERROR_FILE_NOT_FOUND, 64,
                  false},
        QueryCase{"data without size", "Radio", true, 64, false, false, ERROR_INVALID_PARAMETER, 0,
                  false},
        QueryCase{"reserved not NULL", "Radio", true, 64, true, true, ERROR_INVALID_PARAMETER, 64,
                  false},
        QueryCase{"type only", "Radio", false, 0, false, false, ERROR_SUCCESS, 0, false}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

// ---------------------------------------------------------------------------------------
// Writing values: exactly the bytes given, whatever the type.

struct SetCase {
  const char* what;
  DWORD type;
  std::vector<std::uint8_t> data;
};

std::ostream& operator<<(std::ostream& os, const SetCase& c) { return os << c.what; }

class RegSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(RegSet, StoresExactlyTheBytesWritten) {
  const SetCase& c = GetParam();
  TempMachine m;
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  // An empty value goes in as a null pointer with size 0, which is accepted. A null pointer with a
  // non-zero size is refused, as NeedsTheSetRightOnTheHandle shows.
  ASSERT_EQ(RegSetValueExA(h, "V", 0, c.type, c.data.empty() ? nullptr : c.data.data(),
                           static_cast<DWORD>(c.data.size())),
            ERROR_SUCCESS);
  // Looks below the API first, so that an error made alike in writing and reading cannot cancel
  // itself out.
  auto stored = sim::RegistryStore::get().getValue("HKLM", "SOFTWARE\\Velmora", "V");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, c.type);
  EXPECT_EQ(stored->data, c.data);
  // Larger than the longest row, 128 bytes, so the read back never runs short.
  std::vector<BYTE> back(300, 0);
  DWORD size = static_cast<DWORD>(back.size()), type = 0;
  // Written as "V" and read as "v": value names match without regard to case.
  ASSERT_EQ(RegQueryValueExA(h, "v", nullptr, &type, back.data(), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.begin() + size), c.data);
  RegCloseKey(h);
}

// Fills with zeros up to n bytes: "QuessaGina.DLL" has 14 characters, so 114 zeros follow at n =
// 128. An n below the text's length would cut the text.
std::vector<std::uint8_t> padded(const std::string& s, size_t n) {
  std::vector<std::uint8_t> v(s.begin(), s.end());
  v.resize(n, 0);
  return v;
}

// The rows cover data that a helpful implementation might tidy: text without a terminator, text
// with a long zero tail, no data at all, and a multi-string of one zero byte. Each must come back
// with the same length and bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, RegSet,
    ::testing::Values(
        SetCase{"REG_SZ without terminator", REG_SZ, {'1'}},
        SetCase{"REG_SZ with terminator", REG_SZ, {'o', 'n', 0}},
        SetCase{"REG_SZ in 128 zero-padded bytes", REG_SZ, padded("QuessaGina.DLL", 128)},
        SetCase{"empty REG_SZ", REG_SZ, {}},
        SetCase{"REG_DWORD", REG_DWORD, {0x00, 0x00, 0x01, 0x00}},
        SetCase{"REG_MULTI_SZ of one zero byte", REG_MULTI_SZ, {0}},
        SetCase{"REG_MULTI_SZ of two strings", REG_MULTI_SZ, {'a', 0, 'b', 'c', 0, 0}},
        SetCase{"REG_BINARY", REG_BINARY, {0x00, 0x0C, 0x43, 0x11, 0x22, 0x33}}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

TEST(RegSetValue, NeedsTheSetRightOnTheHandle) {
  TempMachine m;
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRun, 0, KEY_READ, &h), ERROR_SUCCESS);
  const BYTE v[] = {'1'};
  // The rights fixed when the handle was opened decide, not the token, which could have had more.
  // "X" does not exist yet, and deleting it still answers ERROR_ACCESS_DENIED, so the right is
  // checked before the value is looked up.
  EXPECT_EQ(RegSetValueExA(h, "X", 0, REG_SZ, v, 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueA(h, "X"), ERROR_ACCESS_DENIED);
  RegCloseKey(h);
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRun, 0, KEY_SET_VALUE, &h), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(h, "X", 0, REG_SZ, v, 1), ERROR_SUCCESS);
  DWORD size = 0;
  // The set right does not include reading: the handle that has just written X may not ask for its
  // size.
  EXPECT_EQ(RegQueryValueExA(h, "X", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValueExA(h, "Y", 0, REG_SZ, nullptr, 4), ERROR_NOACCESS);
  RegCloseKey(h);
}

TEST(RegSetValue, StandardUserWritesTheirOwnHiveOnly) {
  TempMachine m("skylet", "standard");
  const BYTE v[] = {'1'};
  // The predefined roots are used directly, without an open, so here the token alone decides.
  EXPECT_EQ(RegSetValueExA(HKEY_LOCAL_MACHINE, "X", 0, REG_SZ, v, 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "X", 0, REG_SZ, v, 1), ERROR_SUCCESS);
}

// ---------------------------------------------------------------------------------------
// Creating keys.

struct CreateCase {
  const char* what;
  const char* token;
  const char* subKey;
  REGSAM desired;
  LSTATUS expected;
  // Holds 0 in the refused rows, the value the test sets beforehand, so a refused call must not
  // report that a key was created or opened.
  DWORD disposition;
};

std::ostream& operator<<(std::ostream& os, const CreateCase& c) { return os << c.what; }

class RegCreate : public ::testing::TestWithParam<CreateCase> {};

TEST_P(RegCreate, AnswersAsThePlatform) {
  const CreateCase& c = GetParam();
  TempMachine m("skylet", c.token);
  HKEY h = nullptr;
  DWORD disposition = 0;
  EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, c.subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            c.desired, nullptr, &h, &disposition),
            c.expected);
  EXPECT_EQ(disposition, c.disposition);
  // Refused rows leave no handle to close.
  if (h) RegCloseKey(h);
}

// The first row creates three missing levels in one call: QUESSA, WLAN and InstallShield. For a
// key that exists, the call acts as an open with the rights asked for, so a standard user gets Run
// with KEY_READ but not with KEY_ALL_ACCESS.
INSTANTIATE_TEST_SUITE_P(
    Table, RegCreate,
    ::testing::Values(CreateCase{"new key with parents", "administrator",
                                 "SOFTWARE\\QUESSA\\WLAN\\InstallShield", KEY_ALL_ACCESS,
                                 ERROR_SUCCESS, REG_CREATED_NEW_KEY},
                      CreateCase{"existing key", "administrator", kRun, KEY_ALL_ACCESS,
                                 ERROR_SUCCESS, REG_OPENED_EXISTING_KEY},
                      CreateCase{"existing key, other case", "administrator", "software\\microsoft",
                                 KEY_READ, ERROR_SUCCESS, REG_OPENED_EXISTING_KEY},
                      CreateCase{"standard user, new key", "standard", "SOFTWARE\\QUESSA", KEY_READ,
                                 ERROR_ACCESS_DENIED, 0},
                      CreateCase{"standard user, existing key for reading", "standard", kRun,
                                 KEY_READ, ERROR_SUCCESS, REG_OPENED_EXISTING_KEY},
                      CreateCase{"standard user, existing key for writing", "standard", kRun,
                                 KEY_ALL_ACCESS, ERROR_ACCESS_DENIED, 0},
                      CreateCase{"leading backslash", "administrator", "\\SOFTWARE\\X",
                                 KEY_ALL_ACCESS, ERROR_BAD_PATHNAME, 0}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

TEST(RegCreateKey, NeedsTheCreateRightOnTheParent) {
  TempMachine m;
  HKEY parent = nullptr, child = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &parent), ERROR_SUCCESS);
  // KEY_READ lacks the right to create subkeys, so the new name is refused on the parent handle
  // whatever is asked for the child.
  EXPECT_EQ(
      RegCreateKeyExA(parent, "Velmora", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
      ERROR_ACCESS_DENIED);
  // An existing subkey opens through the same handle.
  EXPECT_EQ(RegCreateKeyExA(parent, "Microsoft", 0, nullptr, 0, KEY_READ, nullptr, &child, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(child);
  RegCloseKey(parent);
}

TEST(RegCreateKey, KeepsTheSpellingOfTheFirstCreation) {
  TempMachine m;
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\ApDefault", &h), ERROR_SUCCESS);
  RegCloseKey(h);
  // Opens the key made above, since key names match without regard to case. It must neither add a
  // second key nor rename the first.
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "software\\VELMORA\\apdefault", &h), ERROR_SUCCESS);
  char name[32] = {};
  // On entry the count is the buffer's capacity, with room for the terminator; afterwards it is
  // the name's length without it.
  DWORD chars = sizeof(name);
  HKEY parent = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora", 0, KEY_READ, &parent),
            ERROR_SUCCESS);
  // Index 0 is the single subkey of Velmora, so the name returned is the spelling that was kept.
  ASSERT_EQ(RegEnumKeyExA(parent, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "ApDefault");
  RegCloseKey(parent);
  RegCloseKey(h);
}

// ---------------------------------------------------------------------------------------
// Enumeration.

TEST(RegEnumKey, ListsSubkeysAlphabeticallyThenNoMoreItems) {
  TempMachine m;
  // Created out of order and in mixed case on purpose. The expected list puts "ap" before
  // "Default", which a plain byte comparison would reverse.
  for (const char* n : {"Station", "ap", "Default", "WscProfile"}) {
    ASSERT_TRUE(sim::RegistryStore::get().createKey("HKLM", std::string("SOFTWARE\\P\\") + n));
  }
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\P", 0, KEY_READ, &h), ERROR_SUCCESS);
  std::vector<std::string> seen;
  // The count of subkeys is not asked for: the loop ends at ERROR_NO_MORE_ITEMS, and another error
  // ends the test through the ASSERT.
  for (DWORD i = 0;; ++i) {
    char name[256];
    // Reset for each call, because the call replaces the capacity with the length of the name it
    // returned. Without this, "ap" would leave 2 as the capacity for "Default".
    DWORD chars = sizeof(name);
    FILETIME ft{};
    LSTATUS rc = RegEnumKeyExA(h, i, name, &chars, nullptr, nullptr, nullptr, &ft);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(rc, ERROR_SUCCESS);
    EXPECT_EQ(chars, std::strlen(name));
    // A non-zero high half shows that a last-write time was filled in, without tying the test to a
    // particular moment.
    EXPECT_NE(ft.dwHighDateTime, 0u);
    seen.push_back(name);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"ap", "Default", "Station", "WscProfile"}));
  char small[4];
  std::memset(small, 'z', sizeof(small));
  DWORD chars = sizeof(small);
  // Index 1 is "Default", whose 7 characters and terminator do not fit in 4 bytes.
  EXPECT_EQ(RegEnumKeyExA(h, 1, small, &chars, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  EXPECT_EQ(small[0], 'z');  // a name that does not fit is not written at all
  char name[256];
  // The older call takes the capacity by value and returns no length. Index 3 is the last of the
  // four subkeys, and 4 is past the end.
  EXPECT_EQ(RegEnumKeyA(h, 3, name, sizeof(name)), ERROR_SUCCESS);
  EXPECT_STREQ(name, "WscProfile");
  EXPECT_EQ(RegEnumKeyA(h, 4, name, sizeof(name)), ERROR_NO_MORE_ITEMS);
  RegCloseKey(h);
}

TEST(RegEnumKey, NeedsTheEnumerateRight) {
  TempMachine m;
  HKEY h = nullptr;
  // KEY_QUERY_VALUE allows reading values but not listing subkeys, so even index 0 is refused.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_QUERY_VALUE, &h), ERROR_SUCCESS);
  char name[64];
  DWORD chars = sizeof(name);
  EXPECT_EQ(RegEnumKeyExA(h, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
            ERROR_ACCESS_DENIED);
  RegCloseKey(h);
}

// How a copy of every value of one key into another goes when it reads each value into
// 260-byte name and data buffers: values that fit come whole, a larger one is refused with
// its size and nothing is written past the buffers.
TEST(RegEnumValue, ReportsValuesInOrderAndRefusesWhatDoesNotFit) {
  TempMachine m;
  // The order of these seeds matters: the checks below expect index 0 to 4 in the order of
  // creation, unlike subkeys, which come sorted.
  seed("HKLM", "SOFTWARE\\P", "SSID", REG_SZ, bytes("home"));
  seed("HKLM", "SOFTWARE\\P", "AuthMode", REG_SZ, bytes("4"));
  seed("HKLM", "SOFTWARE\\P", "ServerCertData", REG_SZ, std::vector<std::uint8_t>(300, 'f'));
  seed("HKLM", "SOFTWARE\\P", std::string(300, 'N'), REG_SZ, bytes("x"));
  seed("HKLM", "SOFTWARE\\P", "Channel", REG_DWORD, {6, 0, 0, 0});
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\P", 0, KEY_READ, &h), ERROR_SUCCESS);
  struct Seen {
    LSTATUS rc;
    std::string name;
    DWORD size;
  };
  std::vector<Seen> seen;
  for (DWORD i = 0;; ++i) {
    // Eight guard bytes follow each 260-byte buffer. The call is told 260, so a '#' at index 260
    // shows that it stopped in time.
    std::vector<char> name(260 + 8, '#');
    std::vector<BYTE> data(260 + 8, '#');
    // Both counts are set afresh for each value, as the call overwrites them.
    DWORD nameChars = 260, size = 260, type = 0;
    LSTATUS rc = RegEnumValueA(h, i, name.data(), &nameChars, nullptr, &type, data.data(), &size);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    EXPECT_EQ(name[260], '#');
    EXPECT_EQ(data[260], '#');
    // Refused values are recorded too, and the index still moves on, so one oversized value does
    // not hide those after it. The name is read only on success, since a refusal gives no usable
    // length.
    seen.push_back(
        {rc, rc == ERROR_SUCCESS ? std::string(name.data(), nameChars) : std::string(), size});
  }
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].rc, ERROR_SUCCESS);
  EXPECT_EQ(seen[0].name, "SSID");
  EXPECT_EQ(seen[0].size, 4u);
  EXPECT_EQ(seen[1].name, "AuthMode");
  EXPECT_EQ(seen[2].rc, ERROR_MORE_DATA);
  // The needed size, 300, is reported although the buffer holds 260, so a caller could retry with
  // a larger one.
  EXPECT_EQ(seen[2].size, 300u);
  EXPECT_EQ(seen[3].rc, ERROR_MORE_DATA);  // the name does not fit
  EXPECT_EQ(seen[4].rc, ERROR_SUCCESS);
  EXPECT_EQ(seen[4].name, "Channel");
  RegCloseKey(h);
}

TEST(RegQueryInfoKey, CountsSubkeysAndValues) {
  TempMachine m;
  seed("HKLM", "SOFTWARE\\P", "Long value name", REG_BINARY, std::vector<std::uint8_t>(40, 1));
  seed("HKLM", "SOFTWARE\\P", "A", REG_SZ, bytes("x"));
  ASSERT_TRUE(sim::RegistryStore::get().createKey("HKLM", "SOFTWARE\\P\\Station"));
  ASSERT_TRUE(sim::RegistryStore::get().createKey("HKLM", "SOFTWARE\\P\\ApDefault"));
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\P", 0, KEY_READ, &h), ERROR_SUCCESS);
  DWORD subKeys = 0, maxSub = 0, values = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKeyA(h, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &values,
                             &maxName, &maxData, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 2u);
  // Name lengths are counted without a terminator: "ApDefault" gives 9, against 7 for "Station",
  // and "Long value name" gives 15. The longest data is the 40-byte binary value.
  EXPECT_EQ(maxSub, 9u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(maxName, 15u);
  EXPECT_EQ(maxData, 40u);
  RegCloseKey(h);
}

// ---------------------------------------------------------------------------------------
// Deleting.

TEST(RegDelete, KeysWithSubkeysAreRefusedValuesMustExist) {
  TempMachine m;
  ASSERT_TRUE(sim::RegistryStore::get().createKey("HKLM", "SOFTWARE\\Maker\\Sso1"));
  ASSERT_TRUE(sim::RegistryStore::get().createKey("HKLM", "SOFTWARE\\Maker\\Sso2"));
  // The key still has Sso1 and Sso2 below it. A plain delete takes a key without subkeys;
  // RegDeleteTreeA further down removes the whole branch.
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker\\Missing"), ERROR_FILE_NOT_FOUND);
  // Deleted by another spelling, then looked up by the original one.
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker\\sso1"), ERROR_SUCCESS);
  EXPECT_FALSE(sim::RegistryStore::get().keyExists("HKLM", "SOFTWARE\\Maker\\Sso1"));
  // An empty subkey means the root itself, which cannot be deleted even by an administrator.
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueA(HKEY_LOCAL_MACHINE, "NoSuchValue"), ERROR_FILE_NOT_FOUND);
  // Sso2 is still there at this point, so the call has to remove a subkey as well as Maker itself.
  EXPECT_EQ(RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker"), ERROR_SUCCESS);
  EXPECT_FALSE(sim::RegistryStore::get().keyExists("HKLM", "SOFTWARE\\Maker"));
}

TEST(RegDelete, StandardUserCannotDeleteMachineKeys) {
  TempMachine m("skylet", "standard");
  // Made through the store, because this token could not create it through the API.
  ASSERT_TRUE(sim::RegistryStore::get().createKey("HKLM", "SOFTWARE\\Maker"));
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker"), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(sim::RegistryStore::get().keyExists("HKLM", "SOFTWARE\\Maker"));
}

TEST(RegDelete, DeleteTreeWithoutSubkeyEmptiesTheKey) {
  TempMachine m;
  seed("HKLM", "SOFTWARE\\Maker", "SSOEnable", REG_SZ, bytes("1"));
  // Two levels deep, so emptying the key has to go below its direct subkeys.
  ASSERT_TRUE(sim::RegistryStore::get().createKey("HKLM", "SOFTWARE\\Maker\\A\\B"));
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker", 0, KEY_ALL_ACCESS, &h),
            ERROR_SUCCESS);
  // With a null subkey the call removes the values and subkeys but keeps the key, as the handle
  // stays open on it. With a name, as in the first deletion test, the named key goes too.
  EXPECT_EQ(RegDeleteTreeA(h, nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(sim::RegistryStore::get().keyExists("HKLM", "SOFTWARE\\Maker"));
  EXPECT_TRUE(sim::RegistryStore::get().subkeys("HKLM", "SOFTWARE\\Maker").empty());
  EXPECT_TRUE(sim::RegistryStore::get().values("HKLM", "SOFTWARE\\Maker").empty());
  RegCloseKey(h);
}

TEST(RegDelete, AHandleOfADeletedKeyAnswersKeyDeleted) {
  TempMachine m;
  ASSERT_TRUE(sim::RegistryStore::get().createKey("HKLM", "SOFTWARE\\Gone"));
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Gone", 0, KEY_ALL_ACCESS, &h),
            ERROR_SUCCESS);
  // An open handle does not prevent the deletion; it is the handle that loses its key.
  ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Gone"), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(h, "X", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  // Made again, it is another key: the old handle still knows it lost its own.
  ASSERT_TRUE(sim::RegistryStore::get().createKey("HKLM", "SOFTWARE\\Gone"));
  const BYTE v[] = {'1'};
  // Were the handle tied to the path alone, this write would land in the new key of the same name.
  EXPECT_EQ(RegSetValueExA(h, "X", 0, REG_SZ, v, 1), ERROR_KEY_DELETED);
  // The handle outlives its key and still has to be closed, which succeeds.
  EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
}

// ---------------------------------------------------------------------------------------
// Handles.

TEST(RegCloseKey, RefusesWhatIsNotAnOpenKey) {
  TempMachine m;
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &h), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
  // The first close ended the handle, so a second is refused; closing a predefined root, in
  // contrast, succeeds.
  EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  DWORD size = 0;
  // A closed handle answers ERROR_INVALID_HANDLE, unlike an open handle whose key was deleted,
  // which answers ERROR_KEY_DELETED.
  EXPECT_EQ(RegQueryValueExA(h, "X", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  // Registry keys are kernel handles: CloseHandle closes them too.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &h), ERROR_SUCCESS);
  // After CloseHandle the registry side must also know that the handle is gone, so RegCloseKey
  // refuses it.
  EXPECT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(h)));
  EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE);
}

// ---------------------------------------------------------------------------------------
// WOW64: the 32-bit view of HKLM\SOFTWARE.

struct ViewCase {
  const char* what;
  bool wow64;
  const char* subKey;
  // Joined to the access rights of both the create and the open; 0 takes the program's own view.
  REGSAM viewFlag;
  // The path in the store, where no view applies, so redirected keys show their Wow6432Node part.
  const char* storedAt;
};

std::ostream& operator<<(std::ostream& os, const ViewCase& c) { return os << c.what; }

class RegView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(RegView, PutsKeysWhereThePlatformDoes) {
  const ViewCase& c = GetParam();
  // The third argument makes the machine a 64-bit system running a 32-bit program.
  TempMachine m("skylet", "administrator", c.wow64);
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, c.subKey, 0, nullptr, 0,
                            KEY_ALL_ACCESS | c.viewFlag, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  // The API alone could not show this, since it would find the key again through the same
  // redirection.
  EXPECT_TRUE(sim::RegistryStore::get().keyExists("HKLM", c.storedAt));
  // The same view finds it again.
  HKEY again = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, c.subKey, 0, KEY_READ | c.viewFlag, &again),
            ERROR_SUCCESS);
  RegCloseKey(again);
  RegCloseKey(h);
}

// Under WOW64 the default is the 32-bit view, so SOFTWARE\Velmora is stored under
// SOFTWARE\Wow6432Node\Velmora, and KEY_WOW64_64KEY turns that off. The "Software" row shows that
// the redirected part is matched without regard to case. SYSTEM has one copy for both views.
INSTANTIATE_TEST_SUITE_P(
    Table, RegView,
    ::testing::Values(ViewCase{"32-bit system", false, "SOFTWARE\\Velmora", 0, "SOFTWARE\\Velmora"},
                      ViewCase{"WOW64, 32-bit view", true, "SOFTWARE\\Velmora", 0,
                               "SOFTWARE\\Wow6432Node\\Velmora"},
                      ViewCase{"WOW64, 64-bit view asked for", true, "SOFTWARE\\Velmora",
                               KEY_WOW64_64KEY, "SOFTWARE\\Velmora"},
                      ViewCase{"WOW64, 32-bit view asked for", true, "Software\\Velmora",
                               KEY_WOW64_32KEY, "SOFTWARE\\Wow6432Node\\Velmora"},
                      ViewCase{"WOW64, SYSTEM is shared", true,
                               "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters", 0,
                               "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters"}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

TEST(RegView, RelativeOpensFollowTheHandlesView) {
  TempMachine m("skylet", "administrator", true);
  HKEY software = nullptr, child = nullptr;
  // The handle already stands for SOFTWARE\Wow6432Node. The relative name "Velmora" has no
  // SOFTWARE part to redirect, so the child reaches the 32-bit branch through its parent.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_ALL_ACCESS, &software),
            ERROR_SUCCESS);
  ASSERT_EQ(
      RegCreateKeyExA(software, "Velmora", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
      ERROR_SUCCESS);
  EXPECT_TRUE(sim::RegistryStore::get().keyExists("HKLM", "SOFTWARE\\Wow6432Node\\Velmora"));
  RegCloseKey(child);
  RegCloseKey(software);
}

}  // namespace

namespace {

TEST(RegView, A64BitSystemSeedsTheStandardKeysInBothViews) {
  TempMachine m("skylet", "administrator", true);
  HKEY run32 = nullptr, run64 = nullptr;
  // Both opens use the same path and must succeed without a create, so the Run key has to be
  // present in each branch from the start.
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRun, 0, KEY_ALL_ACCESS, &run32), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRun, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &run64),
            ERROR_SUCCESS);
  const BYTE v[] = "\"C:\\Program Files\\Velmora\\Skylet.exe\"";
  // sizeof(v) counts the literal's closing zero, so the value is stored with its terminator.
  ASSERT_EQ(RegSetValueExA(run32, "VelmoraSkylet", 0, REG_SZ, v, sizeof(v)), ERROR_SUCCESS);
  EXPECT_TRUE(sim::RegistryStore::get().getValue(
      "HKLM", "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", "VelmoraSkylet"));
  // The store reads kRun literally, which is the 64-bit branch. The value must be absent there, as
  // the two Run keys are separate and not copies of each other.
  EXPECT_FALSE(sim::RegistryStore::get().getValue("HKLM", kRun, "VelmoraSkylet"));
  RegCloseKey(run32);
  RegCloseKey(run64);
}

}  // namespace

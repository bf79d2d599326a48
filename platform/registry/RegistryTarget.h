// What every registry call does first: turn an HKEY into the key it stands for (hive, path,
// rights, view), check subkey arguments and rights, and map a key onto the store's path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"

namespace sim {
class RegistryView;
}

namespace plat::registry {

inline constexpr REGSAM kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;
inline constexpr REGSAM kAllKeyRights = KEY_ALL_ACCESS;

// The key a handle stands for; predefined handles are resolved here, opened handles through
// the handle table.
struct Target {
  std::string hive;
  std::string path;
  REGSAM granted = 0;
  bool view64 = false;
  std::shared_ptr<RegistryKey> key;  // null for a predefined handle
  std::shared_ptr<RegistryTransactionObject> transaction;  // null outside a transaction
  // What the key reads and writes through: the store, or its transaction's view of it.
  sim::RegistryView* store = nullptr;
};

// ERROR_INVALID_HANDLE for what is not a key, ERROR_KEY_DELETED for a handle whose key went,
// ERROR_TRANSACTION_NOT_ACTIVE for a key whose transaction was committed or rolled back.
LSTATUS resolve(HKEY h, Target& t);
// Puts a resolved parent into a transaction (a transacted open or create): its reads and
// writes then go through the transaction. ERROR_INVALID_HANDLE for what is not an active
// transaction's handle.
LSTATUS enterTransaction(HANDLE transaction, Target& t);

std::string_view view(LPCSTR s);
std::string join(std::string_view base, std::string_view sub);
// GENERIC_* rights map onto the key rights they stand for; MAXIMUM_ALLOWED asks for whatever
// the token may have.
REGSAM mapRights(REGSAM desired, bool writable);
// Only a full administrator token writes HKEY_LOCAL_MACHINE; a standard user may not, and
// neither may an administrator whose token UAC has filtered.
bool hiveWritable(const std::string& hive);
// The key as the store holds it: under WOW64 the 32-bit view of HKLM\SOFTWARE is
// SOFTWARE\Wow6432Node.
std::string storePath(const std::string& hive, const std::string& path, bool view64);
// A subkey argument: NULL or empty names the key itself; a leading backslash, or an empty
// component, is not a path.
LSTATUS checkSubKey(std::string_view sub);
std::string trimTrailing(std::string_view sub);
bool wantsView64(REGSAM desired, const Target& parent);
// A new handle on an existing key (seen through the target's store), of the target's
// transaction; null when the key is gone.
HKEY newKeyHandle(const Target& parent, const std::string& path, REGSAM granted, bool view64);
FILETIME toFileTime(std::int64_t unixMs);
// Copies a name and its terminator into a buffer of *chars characters: ERROR_MORE_DATA
// (buffer untouched) when it does not fit, else *chars becomes the length without the
// terminator.
LSTATUS copyName(const std::string& name, LPSTR out, LPDWORD chars);

}  // namespace plat::registry

#include "platform/registry/RegistryTarget.h"

#include <cstring>

#include "platform/registry/Transaction.h"
#include "platform/registry/RegistryTransactionObject.h"
#include "sim/os/OsFacts.h"
#include "sim/registry/RegistryStore.h"

namespace plat::registry {

namespace {
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string_view view(LPCSTR s) { return s ? std::string_view(s) : std::string_view(); }

std::string join(std::string_view base, std::string_view sub) {
  if (base.empty()) return std::string(sub);
  if (sub.empty()) return std::string(base);
  std::string out(base);
  out += '\\';
  out += sub;
  return out;
}

// GENERIC_* rights map onto the key rights they stand for; MAXIMUM_ALLOWED asks for whatever
// the token may have.
REGSAM mapRights(REGSAM desired, bool writable) {
  REGSAM r = desired & ~(KEY_WOW64_RES | MAXIMUM_ALLOWED);
  if (desired & GENERIC_READ) r |= KEY_READ;
  if (desired & GENERIC_WRITE) r |= KEY_WRITE;
  if (desired & GENERIC_EXECUTE) r |= KEY_EXECUTE;
  if (desired & GENERIC_ALL) r |= kAllKeyRights;
  r &= ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL);
  if (desired & MAXIMUM_ALLOWED) r |= writable ? kAllKeyRights : KEY_READ;
  return r;
}

// Only a full administrator token writes HKEY_LOCAL_MACHINE; a standard user may not, and
// neither may an administrator whose token UAC has filtered.
bool hiveWritable(const std::string& hive) {
  return hive != "HKLM" || sim::OsFacts::current().token == sim::TokenKind::Administrator;
}

// The key as the store holds it: under WOW64 the 32-bit view of HKLM\SOFTWARE is
// SOFTWARE\Wow6432Node.
std::string storePath(const std::string& hive, const std::string& path, bool view64) {
  if (view64 || hive != "HKLM" || !sim::OsFacts::current().wow64) return path;
  std::string_view p(path);
  size_t slash = p.find('\\');
  std::string_view first = p.substr(0, slash);
  if (!iequals(first, "SOFTWARE")) return path;
  if (slash == std::string_view::npos) return path;  // SOFTWARE itself is shared
  std::string_view rest = p.substr(slash + 1);
  std::string_view second = rest.substr(0, rest.find('\\'));
  if (iequals(second, "Wow6432Node")) return path;
  return std::string(first) + "\\Wow6432Node\\" + std::string(rest);
}

LSTATUS resolve(HKEY h, Target& t) {
  sim::OsFacts session = sim::OsFacts::current();
  t = Target();
  t.view64 = !session.wow64;
  t.store = &sim::RegistryStore::get();
  if (h == HKEY_LOCAL_MACHINE) {
    t.hive = "HKLM";
  } else if (h == HKEY_CLASSES_ROOT) {
    t.hive = "HKLM";
    t.path = "SOFTWARE\\Classes";
  } else if (h == HKEY_CURRENT_USER) {
    t.hive = sim::UserHive(session.userName);
  } else if (h == HKEY_USERS || h == HKEY_CURRENT_CONFIG) {
    return ERROR_INVALID_HANDLE;  // not kept by this machine
  } else {
    t.key = LookupHandleAs<RegistryKey>(reinterpret_cast<HANDLE>(h));
    if (!t.key) return ERROR_INVALID_HANDLE;
    t.hive = t.key->hive;
    t.path = t.key->path;
    t.granted = t.key->granted;
    t.view64 = t.key->view64;
    if ((t.transaction = t.key->transaction)) {
      if (t.transaction->state() != RegistryTransactionObject::State::Active) {
        return ERROR_TRANSACTION_NOT_ACTIVE;
      }
      t.store = &t.transaction->changes();
    }
    auto info = t.store->keyInfo(t.hive, storePath(t.hive, t.path, t.view64));
    // A key its transaction made has no identity before the commit; one that another
    // writer made meanwhile is the same key to the transaction.
    if (!info || (t.key->id != 0 && info->id != t.key->id)) return ERROR_KEY_DELETED;
    return ERROR_SUCCESS;
  }
  t.granted = hiveWritable(t.hive) ? kAllKeyRights : KEY_READ;
  return ERROR_SUCCESS;
}

LSTATUS enterTransaction(HANDLE transaction, Target& t) {
  auto object = LookupHandleAs<RegistryTransactionObject>(transaction);
  if (!object) return ERROR_INVALID_HANDLE;
  if (object->state() != RegistryTransactionObject::State::Active) return ERROR_TRANSACTION_NOT_ACTIVE;
  t.transaction = std::move(object);
  t.store = &t.transaction->changes();
  return ERROR_SUCCESS;
}

// A subkey argument: NULL or empty names the key itself; a leading backslash, or an empty
// component, is not a path.
LSTATUS checkSubKey(std::string_view sub) {
  if (sub.empty()) return ERROR_SUCCESS;
  if (sub.front() == '\\') return ERROR_BAD_PATHNAME;
  std::string_view body = sub;
  while (!body.empty() && body.back() == '\\') body.remove_suffix(1);
  if (body.find("\\\\") != std::string_view::npos) return ERROR_BAD_PATHNAME;
  return ERROR_SUCCESS;
}

std::string trimTrailing(std::string_view sub) {
  while (!sub.empty() && sub.back() == '\\') sub.remove_suffix(1);
  return std::string(sub);
}

bool wantsView64(REGSAM desired, const Target& parent) {
  if (desired & KEY_WOW64_64KEY) return true;
  if (desired & KEY_WOW64_32KEY) return false;
  return parent.view64;
}

HKEY newKeyHandle(const Target& parent, const std::string& path, REGSAM granted, bool view64) {
  auto info = parent.store->keyInfo(parent.hive, storePath(parent.hive, path, view64));
  if (!info) return nullptr;
  auto key = std::make_shared<RegistryKey>();
  key->hive = parent.hive;
  key->path = path;
  key->granted = granted;
  key->view64 = view64;
  key->id = info->id;
  key->transaction = parent.transaction;
  return reinterpret_cast<HKEY>(NewHandle(std::move(key)));
}

FILETIME toFileTime(std::int64_t unixMs) {
  // 100-ns intervals since 1601-01-01.
  std::uint64_t t = static_cast<std::uint64_t>(unixMs + 11644473600000LL) * 10000ULL;
  return FILETIME{static_cast<DWORD>(t & 0xFFFFFFFFu), static_cast<DWORD>(t >> 32)};
}

// Copies a name and its terminator into a buffer of *chars characters: ERROR_MORE_DATA
// (buffer untouched) when it does not fit, else *chars becomes the length without the
// terminator.
LSTATUS copyName(const std::string& name, LPSTR out, LPDWORD chars) {
  if (name.size() + 1 > *chars) return ERROR_MORE_DATA;
  std::memcpy(out, name.data(), name.size());
  out[name.size()] = '\0';
  *chars = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace plat::registry

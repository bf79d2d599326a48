// Opening, creating, closing and deleting keys.
#include <cstring>

#include "platform/registry/Transaction.h"
#include "platform/registry/RegistryTarget.h"
#include "platform/registry/RegistryTransactionObject.h"
#include "sim/registry/RegistryStore.h"

namespace plat::registry {
namespace {

// What an open and a create share: the parent resolved (and put into the transaction), the
// subkey checked, and the key's path, view and rights worked out.
struct SubKeyRequest {
  // Once a transaction is entered, this target's store is the transaction's view, so lookups made
  // through it also see changes not yet committed.
  Target parent;
  // Kept as the caller named it. storePath is applied at each use instead, because a handle made
  // from this path is redirected again every time it is resolved.
  std::string path;
  bool view64 = false;
  bool writable = false;
  REGSAM granted = 0;
};

// Settles everything that does not depend on the key existing; existence and access are left to
// openKey and createKey. *result is nulled before the parent is looked at, so a later failure
// hands back a null key rather than a stale one.
LSTATUS prepareSubKey(HKEY parentHandle, LPCSTR subKey, REGSAM desired, HANDLE transaction, PHKEY result,
                      SubKeyRequest& r) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (LSTATUS e = resolve(parentHandle, r.parent)) return e;
  // With no transaction passed, the parent may still carry its own, which resolve has put in
  // r.parent; a transaction passed here replaces it.
  if (transaction) {
    if (LSTATUS e = enterTransaction(transaction, r.parent)) return e;
  }
  std::string_view sub = view(subKey);
  if (LSTATUS e = checkSubKey(sub)) return e;
  // Trailing backslashes are legal and dropped: "SOFTWARE" with "Vendor\App\" gives
  // "SOFTWARE\Vendor\App", which the 32-bit view of HKLM stores as
  // "SOFTWARE\Wow6432Node\Vendor\App".
  r.path = join(r.parent.path, trimTrailing(sub));
  r.view64 = wantsView64(desired, r.parent);
  r.writable = hiveWritable(r.parent.hive);
  // The hive's writability shapes MAXIMUM_ALLOWED, which shrinks to KEY_READ on a read-only hive.
  // Rights asked for by name are not shrunk, so the callers' kWriteRights test refuses those.
  r.granted = mapRights(desired, r.writable);
  return ERROR_SUCCESS;
}

LSTATUS openKey(HKEY parentHandle, LPCSTR subKey, REGSAM desired, PHKEY result,
                HANDLE transaction = nullptr) {
  SubKeyRequest r;
  if (LSTATUS e = prepareSubKey(parentHandle, subKey, desired, transaction, result, r)) return e;
  const Target& parent = r.parent;
  const std::string& path = r.path;
  const bool view64 = r.view64, writable = r.writable;
  const REGSAM granted = r.granted;
  // Existence comes before access, so a missing key in a read-only hive answers "not found" even
  // when write rights were asked for.
  if (!parent.store->keyExists(parent.hive, storePath(parent.hive, path, view64))) {
    return ERROR_FILE_NOT_FOUND;
  }
  if ((granted & kWriteRights) && !writable) return ERROR_ACCESS_DENIED;
  *result = newKeyHandle(parent, path, granted, view64);
  // newKeyHandle looks the key up again to take its identity, and gives null if the key went after
  // the check above.
  return *result ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// Shared by the plain and the tree deletes. Only the view bits of desired matter here: the hive
// decides whether writing is allowed, and no handle is made that would need rights.
LSTATUS deleteKey(HKEY key, LPCSTR subKey, REGSAM desired, bool tree) {
  Target parent;
  if (LSTATUS e = resolve(key, parent)) return e;
  std::string_view sub = view(subKey);
  if (LSTATUS e = checkSubKey(sub)) return e;
  std::string path = join(parent.path, trimTrailing(sub));
  bool view64 = wantsView64(desired, parent);
  std::string stored = storePath(parent.hive, path, view64);
  sim::RegistryView& store = *parent.store;
  if (!store.keyExists(parent.hive, stored)) return ERROR_FILE_NOT_FOUND;
  if (!hiveWritable(parent.hive)) return ERROR_ACCESS_DENIED;
  // A predefined key itself cannot go; its contents can, through RegDeleteTree.
  if (sub.empty() && !parent.key && !tree) return ERROR_ACCESS_DENIED;
  // Tested after existence and access, so a transacted handle still gets those errors first.
  if (parent.transaction) return ERROR_CALL_NOT_IMPLEMENTED;  // see Transaction.h
  if (!tree) {
    // A plain delete takes only a leaf key; one subkey is enough to refuse it, and values do not
    // count.
    if (!store.subkeys(parent.hive, stored).empty()) return ERROR_ACCESS_DENIED;
    return store.deleteKey(parent.hive, stored) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
  }
  if (sub.empty()) {
    // RegDeleteTree without a subkey empties the key and keeps it.
    constexpr REGSAM kNeeded = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
    // The handle's own rights count only in this branch, where the key's contents are listed
    // through the handle itself.
    if ((parent.granted & kNeeded) != kNeeded) return ERROR_ACCESS_DENIED;
    // The child is joined to the stored path, which is already redirected, so it must not go
    // through storePath. Each child goes in a call of its own: a failure stops the loop with the
    // earlier children already deleted and the values untouched.
    for (const std::string& child : store.subkeys(parent.hive, stored)) {
      if (!store.deleteTree(parent.hive, join(stored, child))) return ERROR_CANTWRITE;
    }
    for (const sim::RegistryValue& v : store.values(parent.hive, stored)) {
      if (!store.deleteValue(parent.hive, stored, v.name)) return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
  }
  return store.deleteTree(parent.hive, stored) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

}  // namespace
}  // namespace plat::registry

using plat::registry::Target;


LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result) {
  return plat::registry::openKey(key, subKey, desired, result);
}

// MAXIMUM_ALLOWED means this open is not refused for access: on a read-only hive the handle simply
// gets KEY_READ.
LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return plat::registry::openKey(key, subKey, MAXIMUM_ALLOWED, result);
}

namespace plat::registry {
namespace {

// Opens the key if it is there and makes it if not. The two cases need different rights, so
// existence is settled before any access check.
LSTATUS createKey(HKEY key, LPCSTR subKey, REGSAM desired, PHKEY result, LPDWORD disposition,
                  HANDLE transaction) {
  SubKeyRequest r;
  if (LSTATUS e = prepareSubKey(key, subKey, desired, transaction, result, r)) return e;
  const Target& parent = r.parent;
  const std::string& path = r.path;
  const bool view64 = r.view64, writable = r.writable;
  const REGSAM granted = r.granted;
  sim::RegistryView& store = *parent.store;
  std::string stored = storePath(parent.hive, path, view64);
  bool exists = store.keyExists(parent.hive, stored);
  // The parent's KEY_CREATE_SUB_KEY is asked for only when something must be made; an existing key
  // opens through a parent handle that lacks it.
  if (!exists) {
    // A new key needs the right to create under the parent and a hive this token may write.
    if (!writable || !(parent.granted & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  }
  if ((granted & kWriteRights) && !writable) return ERROR_ACCESS_DENIED;
  // Stays false when the key was already there. The disposition reports this flag, set by the
  // store, rather than the earlier existence check.
  bool created = false;
  if (!exists && !store.createKey(parent.hive, stored, &created)) return ERROR_CANTWRITE;
  *result = newKeyHandle(parent, path, granted, view64);
  if (!*result) return ERROR_CANTWRITE;
  // Written last, so a failed call leaves the caller's disposition as it was.
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

}  // namespace
}  // namespace plat::registry

// The null transaction does not take the key out of one: under a transacted parent the new key
// joins the parent's transaction.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                        REGSAM desired, const SECURITY_ATTRIBUTES* security, PHKEY result,
                        LPDWORD disposition) {
  return plat::registry::createKey(key, subKey, desired, result, disposition, nullptr);
}

LSTATUS RegCreateKeyTransactedA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass,
                                DWORD options, REGSAM desired,
                                const SECURITY_ATTRIBUTES* security, PHKEY result,
                                LPDWORD disposition, HANDLE transaction, PVOID extended) {
  // Refused before prepareSubKey runs, so *result is not nulled on this path. A null transaction
  // must stop here, since createKey would take it as a plain create.
  if (!transaction || extended) return ERROR_INVALID_PARAMETER;
  return plat::registry::createKey(key, subKey, desired, result, disposition, transaction);
}

LSTATUS RegOpenKeyTransactedA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired,
                              PHKEY result, HANDLE transaction, PVOID extended) {
  if (!transaction || extended) return ERROR_INVALID_PARAMETER;
  return plat::registry::openKey(key, subKey, desired, result, transaction);
}

// On a read-only hive this still opens an existing key, with KEY_READ, but fails with
// ERROR_ACCESS_DENIED when the key would have to be made.
LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegCreateKeyExA(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, nullptr,
                         result, nullptr);
}

LSTATUS RegCloseKey(HKEY key) {
  // Predefined handles are constants with no entry in the handle table, so there is nothing to
  // release. This includes the two that resolve refuses.
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT ||
      key == HKEY_USERS || key == HKEY_CURRENT_CONFIG) {
    return ERROR_SUCCESS;
  }
  // Looked up directly and not through resolve, which would also refuse a handle whose key was
  // deleted and so leave it impossible to close. The typed lookup keeps a handle of another kind
  // from being released here.
  HANDLE h = reinterpret_cast<HANDLE>(key);
  // A key of a finished transaction still closes.
  if (!plat::LookupHandleAs<plat::registry::RegistryKey>(h)) return ERROR_INVALID_HANDLE;
  plat::ReleaseHandle(h);
  return ERROR_SUCCESS;
}

// The key is resolved only to validate the handle. The flush covers the whole store, and goes to
// the store even for a transacted key, whose pending changes wait for the commit.
LSTATUS RegFlushKey(HKEY key) {
  Target t;
  if (LSTATUS status = plat::registry::resolve(key, t); status != ERROR_SUCCESS) return status;
  // Commits survive a killed process as they are; the flush makes them survive the machine.
  return sim::RegistryStore::get().flush() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  // NULL is refused because checkSubKey would accept it as the key itself. An empty string passes,
  // and deletes the key behind the handle.
  if (!subKey) return ERROR_INVALID_PARAMETER;
  return plat::registry::deleteKey(key, subKey, 0, false);
}

LSTATUS RegDeleteKeyExA(HKEY key, LPCSTR subKey, REGSAM desired, DWORD reserved) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  return plat::registry::deleteKey(key, subKey, desired, false);
}

// NULL is allowed here and selects the branch that empties the key but keeps it.
LSTATUS RegDeleteTreeA(HKEY key, LPCSTR subKey) {
  return plat::registry::deleteKey(key, subKey, 0, true);
}


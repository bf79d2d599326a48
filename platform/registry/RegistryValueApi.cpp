// Reading, writing and enumerating values and subkeys.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/registry/RegistryTarget.h"
#include "sim/registry/RegistryView.h"

using plat::registry::Target;

// Serves size queries too: with null data the call succeeds and only reports type and size. A
// caller can ask for the size, allocate, and call again, but must be ready for ERROR_MORE_DATA if
// the value grew in between.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) {
  Target t;
  if (LSTATUS e = plat::registry::resolve(key, t)) return e;
  if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  if (!(t.granted & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  // A null name becomes the empty name, which is the key's default value.
  auto value = t.store->getValue(t.hive, plat::registry::storePath(t.hive, t.path, t.view64),
                                                  plat::registry::view(valueName));
  if (!value) return ERROR_FILE_NOT_FOUND;
  // Set before the size check, so the type is known even when the answer is ERROR_MORE_DATA.
  if (type) *type = value->type;
  DWORD size = static_cast<DWORD>(value->data.size());
  if (data) {
    // A 12-byte value with *dataSize at 8 copies nothing, sets *dataSize to 12 and returns
    // ERROR_MORE_DATA.
    if (*dataSize < size) {
      *dataSize = size;
      return ERROR_MORE_DATA;
    }
    // An empty vector may give a null data pointer, which memcpy must not be handed even for zero
    // bytes.
    if (size) std::memcpy(data, value->data.data(), size);
  }
  if (dataSize) *dataSize = size;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD dataSize) {
  Target t;
  if (LSTATUS e = plat::registry::resolve(key, t)) return e;
  if (!(t.granted & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  // Null data is an error only with a size; null with size 0 stores an empty value.
  if (!data && dataSize) return ERROR_NOACCESS;
  sim::RegistryValue v;
  v.name = std::string(plat::registry::view(valueName));
  v.type = type;
  // The bytes are kept exactly as given: no terminator is added to a string and the type is not
  // checked against the size, so dataSize must count the terminator if readers expect one.
  if (dataSize) v.data.assign(data, data + dataSize);
  if (!t.store->setValue(t.hive, plat::registry::storePath(t.hive, t.path, t.view64), v)) {
    return ERROR_CANTWRITE;
  }
  return ERROR_SUCCESS;
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
  Target t;
  if (LSTATUS e = plat::registry::resolve(key, t)) return e;
  if (!(t.granted & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::string stored = plat::registry::storePath(t.hive, t.path, t.view64);
  sim::RegistryView& store = *t.store;
  // Looked up first so that a missing value answers ERROR_FILE_NOT_FOUND, and a failed delete can
  // be reported as ERROR_CANTWRITE.
  if (!store.getValue(t.hive, stored, plat::registry::view(valueName))) return ERROR_FILE_NOT_FOUND;
  return store.deleteValue(t.hive, stored, plat::registry::view(valueName)) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

// The subkeys are listed anew on each call and no position is kept between calls. Adding or
// deleting keys during an enumeration can therefore change which name an index gives.
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD reserved,
                      LPSTR keyClass, LPDWORD classChars, LPFILETIME lastWriteTime) {
  Target t;
  if (LSTATUS e = plat::registry::resolve(key, t)) return e;
  if (!name || !nameChars || reserved) return ERROR_INVALID_PARAMETER;
  if (!(t.granted & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  sim::RegistryView& store = *t.store;
  std::string stored = plat::registry::storePath(t.hive, t.path, t.view64);
  std::vector<std::string> names = store.subkeys(t.hive, stored);
  if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
  // *nameChars counts the terminator on the way in but not on the way out: "Setup" needs at least
  // 6 and returns 5. Callers must reset it before each call. When the name does not fit it is left
  // unchanged, so it does not tell the size needed.
  if (LSTATUS e = plat::registry::copyName(names[index], name, nameChars)) return e;
  // Keys have no class here, so the class is reported as an empty string, written only if there is
  // room for its terminator.
  if (keyClass && classChars && *classChars) keyClass[0] = '\0';
  if (classChars) *classChars = 0;
  if (lastWriteTime) {
    // The stored path is already redirected, so the name is simply joined to it. If the subkey
    // went after the listing, the time falls back to the start of 1970.
    auto info = store.keyInfo(t.hive, plat::registry::join(stored, names[index]));
    *lastWriteTime = plat::registry::toFileTime(info ? info->lastWriteUnixMs : 0);
  }
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameChars) {
  // The size comes by value, so the length RegEnumKeyExA writes back stays in this copy and the
  // caller relies on the terminator.
  DWORD chars = nameChars;
  return RegEnumKeyExA(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameChars,
                      LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  Target t;
  if (LSTATUS e = plat::registry::resolve(key, t)) return e;
  if (!valueName || !valueNameChars || reserved || (data && !dataSize))
    return ERROR_INVALID_PARAMETER;
  if (!(t.granted & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  std::vector<sim::RegistryValue> values =
      t.store->values(t.hive, plat::registry::storePath(t.hive, t.path, t.view64));
  if (index >= values.size()) return ERROR_NO_MORE_ITEMS;
  const sim::RegistryValue& v = values[index];
  // The name is copied before the data is measured, so ERROR_MORE_DATA for the data comes with
  // *valueNameChars already overwritten. With the name "Path" it is now 4, and a retry that does
  // not reset it fails, as 5 are needed.
  if (LSTATUS e = plat::registry::copyName(v.name, valueName, valueNameChars)) return e;
  if (type) *type = v.type;
  DWORD size = static_cast<DWORD>(v.data.size());
  if (data) {
    // The name copy above can also return ERROR_MORE_DATA, but without touching *dataSize; here
    // *dataSize becomes the size needed.
    if (*dataSize < size) {
      *dataSize = size;
      return ERROR_MORE_DATA;
    }
    if (size) std::memcpy(data, v.data.data(), size);
  }
  if (dataSize) *dataSize = size;
  return ERROR_SUCCESS;
}

// Gives the counts and longest lengths a caller needs to size buffers for the enumeration calls.
// They hold only for this moment, as another writer may add something longer afterwards.
LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classChars, LPDWORD reserved,
                         LPDWORD subKeys, LPDWORD maxSubKeyChars, LPDWORD maxClassChars,
                         LPDWORD values, LPDWORD maxValueNameChars, LPDWORD maxValueBytes,
                         LPDWORD securityDescriptorBytes, LPFILETIME lastWriteTime) {
  Target t;
  if (LSTATUS e = plat::registry::resolve(key, t)) return e;
  if (reserved) return ERROR_INVALID_PARAMETER;
  if (!(t.granted & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  sim::RegistryView& store = *t.store;
  std::string stored = plat::registry::storePath(t.hive, t.path, t.view64);
  std::vector<std::string> names = store.subkeys(t.hive, stored);
  std::vector<sim::RegistryValue> vals = store.values(t.hive, stored);
  // These stay 0 for a key with no subkeys or no values. Name lengths leave out the terminator:
  // subkeys "Ab" and "Setup" give 5, so RegEnumKeyExA needs a buffer of 6. Data sizes are the
  // stored bytes and need no such addition.
  size_t maxName = 0, maxValueName = 0, maxData = 0;
  for (const std::string& n : names) maxName = std::max(maxName, n.size());
  for (const sim::RegistryValue& v : vals) {
    maxValueName = std::max(maxValueName, v.name.size());
    maxData = std::max(maxData, v.data.size());
  }
  if (keyClass && classChars && *classChars) keyClass[0] = '\0';
  if (classChars) *classChars = 0;
  if (subKeys) *subKeys = static_cast<DWORD>(names.size());
  if (maxSubKeyChars) *maxSubKeyChars = static_cast<DWORD>(maxName);
  if (maxClassChars) *maxClassChars = 0;
  if (values) *values = static_cast<DWORD>(vals.size());
  if (maxValueNameChars) *maxValueNameChars = static_cast<DWORD>(maxValueName);
  if (maxValueBytes) *maxValueBytes = static_cast<DWORD>(maxData);
  if (securityDescriptorBytes) *securityDescriptorBytes = 0;
  if (lastWriteTime) {
    // This is the key's own last write time, where RegEnumKeyExA gives that of the subkey.
    auto info = store.keyInfo(t.hive, stored);
    *lastWriteTime = plat::registry::toFileTime(info ? info->lastWriteUnixMs : 0);
  }
  return ERROR_SUCCESS;
}

/*
 * Reads the whole source key into memory before the target is touched, so a failed read leaves the
 * target as it was. CopyRegistryValues gathers the caller's values first and the enumerated ones
 * after them in one list. SetValuesTogether then sets that list in order inside one transaction,
 * where a later entry replaces an earlier one of the same name.
 */
#include "advanced/CopyRegistryValues.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/registry/Transaction.h"
namespace {
constexpr DWORD kBufferBytes = 260;

struct ValueCopy {
  std::string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};
// Every value set through one transaction on the target: all of them land at the commit, or
// none does.
BOOL SetValuesTogether(HKEY target, const std::vector<ValueCopy>& values) {
  HANDLE transaction = CreateTransaction(NULL, NULL, 0, 0, 0, 0, NULL);
  if (transaction == INVALID_HANDLE_VALUE) return FALSE;
  HKEY key = NULL;
  // Only writes through a handle opened with the transaction belong to it; writes through target
  // itself would take effect at once.
  BOOL ok = RegOpenKeyTransactedA(target, NULL, 0, KEY_SET_VALUE, &key, transaction, NULL) == ERROR_SUCCESS;
  for (std::size_t i = 0; ok && i < values.size(); ++i) {
    const ValueCopy& v = values[i];
    ok = RegSetValueExA(key, v.name.c_str(), 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size())) ==
         ERROR_SUCCESS;
  }
  ok = ok && CommitTransaction(transaction);
  if (key != NULL) RegCloseKey(key);
  CloseHandle(transaction);  // rolls back what was not committed
  return ok;
}
}  // namespace

BOOL CopyRegistryValues(HKEY source, HKEY target, const std::vector<RegistryValueRef>& alongside) {
  std::vector<ValueCopy> values;
  for (const RegistryValueRef& v : alongside) {
    values.push_back({std::string(v.name), v.type, std::vector<BYTE>(v.data, v.data + v.size)});
  }
  std::vector<char> name(kBufferBytes);
  std::vector<BYTE> data(kBufferBytes);
  for (DWORD index = 0;; ++index) {
    DWORD nameChars = static_cast<DWORD>(name.size());
    DWORD dataBytes = static_cast<DWORD>(data.size());
    DWORD type = 0;
    LSTATUS rc = RegEnumValueA(source, index, name.data(), &nameChars, NULL, &type, data.data(), &dataBytes);
    if (rc == ERROR_MORE_DATA) {
      DWORD longestName = 0;
      DWORD longestData = 0;
      if (RegQueryInfoKeyA(source, NULL, NULL, NULL, NULL, NULL, NULL, NULL, &longestName, &longestData, NULL, NULL) !=
          ERROR_SUCCESS) {
        return FALSE;
      }
      // The reported name length leaves out the terminating null, hence the extra character.
      name.resize(std::max<std::size_t>(name.size(), longestName + 1));
      data.resize(std::max<std::size_t>(data.size(), longestData));
      // The failed call may have changed both sizes, so they are set again before the same index
      // is read once more.
      nameChars = static_cast<DWORD>(name.size());
      dataBytes = static_cast<DWORD>(data.size());
      rc = RegEnumValueA(source, index, name.data(), &nameChars, NULL, &type, data.data(), &dataBytes);
    }
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) return FALSE;
    // Only the first nameChars and dataBytes belong to this value; the rest can be left over from
    // an earlier one.
    values.push_back({std::string(name.data(), nameChars), type, std::vector<BYTE>(data.begin(), data.begin() + dataBytes)});
  }
  return SetValuesTogether(target, values);
}

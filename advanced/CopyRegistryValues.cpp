#include "advanced/CopyRegistryValues.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr DWORD kBufferBytes = 260;

struct ValueCopy {
  std::string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};
}  // namespace

BOOL CopyRegistryValues(HKEY source, HKEY target, const std::vector<REG_BATCH_VALUE>& alongside) {
  std::vector<ValueCopy> values;
  for (const REG_BATCH_VALUE& v : alongside) {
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
      name.resize(std::max<std::size_t>(name.size(), longestName + 1));
      data.resize(std::max<std::size_t>(data.size(), longestData));
      nameChars = static_cast<DWORD>(name.size());
      dataBytes = static_cast<DWORD>(data.size());
      rc = RegEnumValueA(source, index, name.data(), &nameChars, NULL, &type, data.data(), &dataBytes);
    }
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) return FALSE;
    values.push_back({std::string(name.data(), nameChars), type, std::vector<BYTE>(data.begin(), data.begin() + dataBytes)});
  }
  std::vector<REG_BATCH_VALUE> batch;
  batch.reserve(values.size());
  for (const ValueCopy& v : values) {
    batch.push_back({v.name.c_str(), v.type, v.data.data(), static_cast<DWORD>(v.data.size())});
  }
  return RegSetValuesBatchA(target, batch.data(), static_cast<DWORD>(batch.size()), 0) == ERROR_SUCCESS;
}

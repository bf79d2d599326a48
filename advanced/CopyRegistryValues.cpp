#include "advanced/CopyRegistryValues.h"

#include <algorithm>
#include <vector>

namespace {
constexpr DWORD kBufferBytes = 260;
}  // namespace

BOOL CopyRegistryValues(HKEY source, HKEY target) {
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
    if (rc == ERROR_NO_MORE_ITEMS) return TRUE;
    if (rc != ERROR_SUCCESS) return FALSE;
    if (RegSetValueExA(target, name.data(), 0, type, data.data(), dataBytes) != ERROR_SUCCESS) return FALSE;
  }
}

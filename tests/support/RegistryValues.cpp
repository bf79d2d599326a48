/*
 * Reads one machine registry value as text, with a missing key and a failed query both ending as
 * nullopt.
 */
#include "tests/support/RegistryValues.h"

#include "platform/Platform.h"

namespace testsupport {

std::optional<std::string> TextValue(const char* path, const char* name) {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  char text[256] = {};
  // The byte held back stays zero, so data stored without a terminator still ends.
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  LONG rc = RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  return std::string(text);
}

}  // namespace testsupport

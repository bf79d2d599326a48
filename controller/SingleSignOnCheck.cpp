/*
 * Probes two registry values into local buffers and returns 0 on every path.
 */
#include "controller/SingleSignOnCheck.h"

int CheckSsoSavedPassword() {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSsoWinlogonKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  char enable[16] = {};
  char saved[16] = {};
  DWORD size = sizeof enable - 1;
  DWORD type = 0;
  RegQueryValueExA(key, "SSOEnable", NULL, &type, reinterpret_cast<BYTE*>(enable), &size);
  // The first query overwrote size with its result length, so it is set again.
  size = sizeof saved - 1;
  RegQueryValueExA(key, "SavedPassword", NULL, &type, reinterpret_cast<BYTE*>(saved), &size);
  RegCloseKey(key);
  return 0;
}

/*
 * Reads, writes and deletes one named value under the machine's Run key. Each operation opens the
 * key with the access it needs, makes a single registry call, closes the key and turns the result
 * code into a BOOL. A message box appears when the key does not open; a failed query, write or
 * delete shows in the return value alone.
 */
#include "advanced/Autostart.h"

#include <cstring>

namespace {

constexpr DWORD kRunValueBufferSize = 128;
constexpr const char* kStartUpError = "System parameter Error,didn't Start-Up With OS!";
constexpr const char* kDeleteError = "Delete Registy Error !";

BOOL OpenRunKey(REGSAM access, LPCSTR failureText, HKEY* key) {
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKeyPath, 0, access, key) == ERROR_SUCCESS) return TRUE;
  AfxMessageBox(failureText);
  return FALSE;
}

}  // namespace

BOOL IsAutostartEnabled() {
  HKEY key = NULL;
  if (!OpenRunKey(KEY_QUERY_VALUE, kStartUpError, &key)) return FALSE;
  BYTE data[kRunValueBufferSize] = {0};
  DWORD size = sizeof data;
  DWORD type = 0;
  const LONG rc = RegQueryValueExA(key, kRunValueName, NULL, &type, data, &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL EnableAutostart() {
  HKEY key = NULL;
  if (!OpenRunKey(KEY_WRITE, kStartUpError, &key)) return FALSE;
  char path[MAX_PATH] = {0};
  GetModuleFileNameA(NULL, path, sizeof path);
  CString command;
  command.Format("\"%s\"", path);
  // The byte count of a REG_SZ includes the terminating null, hence the plus one: a 20-character
  // path is 22 characters with its quotes and 23 bytes here.
  const LONG rc = RegSetValueExA(key, kRunValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.GetString()),
                                 static_cast<DWORD>(command.GetLength() + 1));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL DisableAutostart() {
  HKEY key = NULL;
  if (!OpenRunKey(KEY_WRITE, kDeleteError, &key)) return FALSE;
  const LONG rc = RegDeleteValueA(key, kRunValueName);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? TRUE : FALSE;
}

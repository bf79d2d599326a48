/*
 * Reads settings from the INI that shares the executable's folder and base name, working out the
 * path anew on each call.
 */
#include "app/ProgramIni.h"

CString ProgramIniPath(LPCSTR extension) {
  char module[MAX_PATH] = {0};
  GetModuleFileNameA(NULL, module, MAX_PATH);
  CString path(module);
  // Everything after the last "." is replaced, as for the framework's help-file path.
  int dot = path.ReverseFind('.');
  // A dot in a folder name must not count: C:\app.d\tool gets ".ini" appended instead of being cut
  // after "app.".
  int slash = path.ReverseFind('\\');
  if (dot > slash) path = path.Left(dot + 1);
  else path += ".";
  return path + extension;
}

void ReadProgramIni(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out,
                    LPCSTR extension) {
  char value[256] = {0};
  CString file = ProgramIniPath(extension);
  GetPrivateProfileStringA(section, key, defaultValue, value, sizeof value, file);
  // Copies all 256 bytes however short the value is, so a smaller out would be overrun.
  memcpy(out, value, sizeof value);
}

BOOL IsProgramIniSwitchOn(LPCSTR section, LPCSTR key) {
  char value[256];
  ReadProgramIni(section, key, "0", value);
  return strcmp(value, "1") == 0;
}

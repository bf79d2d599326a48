// Private-profile (INI) files: 8-bit text of "[section]" headers and "key=value" lines.
//
// As on the platform: a file name without a folder is looked for in the Windows folder
// ("C:\Windows\"), any other name is a path of the file API; sections and keys match without
// regard to case (the first of duplicates wins); lines whose first non-blank is ';' are
// comments, kept by writes and never matched; reads trim blanks around names and values and
// drop one pair of matching quotes ('...' or "...") around a value.
//
// Choices where the documentation leaves room (tests pin them):
// - Lists (section names, the keys of a section, a section's lines) that do not fit the
//   buffer hold only the whole entries that fit, then the closing NUL, and the call returns
//   nSize - 2. The documentation describes the last entry cut short instead; a half name
//   read as a real one is worse than a missing one, so it is never given out.
// - GetPrivateProfileIntA reads an optional sign and the decimal digits that follow, up to
//   the first other character ("12abc" is 12, "abc" and "0x10" are 0); a negative value comes
//   back as its two's-complement UINT; an empty value or a missing key gives the default.
// - A new section goes at the end of the file, directly after its last line; a new key after
//   the last non-blank line of its section; every line written ends in CR LF.
// - Every write replaces the file atomically (temporary, flush, rename): a process killed
//   mid-write leaves the old file or the new one. Writers in one process are serialised;
//   two processes writing the same file at once may lose one of the two changes.
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                               LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);
DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName);
DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize,
                                LPCSTR lpFileName);
BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                LPCSTR lpFileName);

// The program is an ANSI build: the plain names are the ANSI functions.
inline DWORD GetPrivateProfileString(LPCSTR a, LPCSTR k, LPCSTR d, LPSTR r, DWORD n, LPCSTR f) {
  return GetPrivateProfileStringA(a, k, d, r, n, f);
}
inline UINT GetPrivateProfileInt(LPCSTR a, LPCSTR k, INT d, LPCSTR f) {
  return GetPrivateProfileIntA(a, k, d, f);
}
inline DWORD GetPrivateProfileSectionNames(LPSTR r, DWORD n, LPCSTR f) {
  return GetPrivateProfileSectionNamesA(r, n, f);
}
inline DWORD GetPrivateProfileSection(LPCSTR a, LPSTR r, DWORD n, LPCSTR f) {
  return GetPrivateProfileSectionA(a, r, n, f);
}
inline BOOL WritePrivateProfileString(LPCSTR a, LPCSTR k, LPCSTR s, LPCSTR f) {
  return WritePrivateProfileStringA(a, k, s, f);
}

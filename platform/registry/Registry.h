// The registry API: keys opened as handles on the machine's registry store, with the
// platform's access rights and error codes.
//
// Behaviour reproduced:
// - HKEY_LOCAL_MACHINE is one hive for the machine, HKEY_CURRENT_USER the hive of the user the
//   scenario logs on; HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\SOFTWARE\Classes.
// - Only a full administrator token may write HKEY_LOCAL_MACHINE. A standard user, and an
//   administrator whose token UAC filtered (Administrators present for deny only: the process
//   is not elevated), get ERROR_ACCESS_DENIED when they ask for a write right there (opening,
//   creating or deleting). HKEY_CURRENT_USER is always writable.
//   Every call checks the rights the handle was opened with, as the platform does.
// - Values are stored as exactly the bytes written: a REG_SZ written without its terminator
//   reads back without one, and RegQueryValueEx never adds one.
// - An empty or NULL subkey opens the key itself; a subkey that starts with a backslash is
//   ERROR_BAD_PATHNAME. Names compare without regard to case; a key keeps the spelling of its
//   first creation. Subkeys enumerate in case-insensitive alphabetical order, values in the
//   order they were first set.
// - A handle whose key was deleted answers ERROR_KEY_DELETED.
// - A 32-bit process on a 64-bit system (the scenario's "wow64") sees
//   HKEY_LOCAL_MACHINE\SOFTWARE through SOFTWARE\Wow6432Node unless it asks for
//   KEY_WOW64_64KEY. Only SOFTWARE is redirected; the platform's list of shared subkeys is
//   not reproduced.
// Not done: security descriptors, key classes (always empty), volatile keys (kept like the
// others), change notification, links.
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000))))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001))))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000002))))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000003))))
#define HKEY_CURRENT_CONFIG (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000005))))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#define REG_OPTION_NON_VOLATILE 0x0u
#define REG_OPTION_VOLATILE 0x1u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#ifndef DELETE
#define DELETE 0x00010000u
#endif
#ifndef READ_CONTROL
#define READ_CONTROL 0x00020000u
#define WRITE_DAC 0x00040000u
#define WRITE_OWNER 0x00080000u
#define SYNCHRONIZE 0x00100000u
#define STANDARD_RIGHTS_REQUIRED 0x000F0000u
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_EXECUTE READ_CONTROL
#define STANDARD_RIGHTS_ALL 0x001F0000u
#define MAXIMUM_ALLOWED 0x02000000u
#endif
#ifndef GENERIC_READ
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#endif

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_WOW64_RES 0x0300u
#define KEY_READ 0x00020019u
#define KEY_WRITE 0x00020006u
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0x000F003Fu


LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                        REGSAM desired, const SECURITY_ATTRIBUTES* security, PHKEY result,
                        LPDWORD disposition);
LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCloseKey(HKEY key);
LSTATUS RegFlushKey(HKEY key);

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize);
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD dataSize);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);

// Deletes a subkey without subkeys of its own (ERROR_ACCESS_DENIED when it has some).
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
LSTATUS RegDeleteKeyExA(HKEY key, LPCSTR subKey, REGSAM desired, DWORD reserved);
// Deletes the subkey with everything below it; with a NULL subkey, everything below key.
LSTATUS RegDeleteTreeA(HKEY key, LPCSTR subKey);

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD reserved,
                      LPSTR keyClass, LPDWORD classChars, LPFILETIME lastWriteTime);
LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameChars);
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameChars,
                      LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classChars, LPDWORD reserved,
                         LPDWORD subKeys, LPDWORD maxSubKeyChars, LPDWORD maxClassChars,
                         LPDWORD values, LPDWORD maxValueNameChars, LPDWORD maxValueBytes,
                         LPDWORD securityDescriptorBytes, LPFILETIME lastWriteTime);

// The program is an ANSI build: the plain names are the ANSI functions.
inline LSTATUS RegOpenKeyEx(HKEY k, LPCSTR s, DWORD o, REGSAM d, PHKEY r) { return RegOpenKeyExA(k, s, o, d, r); }
inline LSTATUS RegOpenKey(HKEY k, LPCSTR s, PHKEY r) { return RegOpenKeyA(k, s, r); }
inline LSTATUS RegCreateKeyEx(HKEY k, LPCSTR s, DWORD r0, LPSTR c, DWORD o, REGSAM d,
                              const SECURITY_ATTRIBUTES* sa, PHKEY r, LPDWORD disp) {
  return RegCreateKeyExA(k, s, r0, c, o, d, sa, r, disp);
}
inline LSTATUS RegCreateKey(HKEY k, LPCSTR s, PHKEY r) { return RegCreateKeyA(k, s, r); }
inline LSTATUS RegQueryValueEx(HKEY k, LPCSTR n, LPDWORD r0, LPDWORD t, LPBYTE d, LPDWORD cb) {
  return RegQueryValueExA(k, n, r0, t, d, cb);
}
inline LSTATUS RegSetValueEx(HKEY k, LPCSTR n, DWORD r0, DWORD t, const BYTE* d, DWORD cb) {
  return RegSetValueExA(k, n, r0, t, d, cb);
}
inline LSTATUS RegDeleteValue(HKEY k, LPCSTR n) { return RegDeleteValueA(k, n); }
inline LSTATUS RegDeleteKey(HKEY k, LPCSTR s) { return RegDeleteKeyA(k, s); }
inline LSTATUS RegDeleteKeyEx(HKEY k, LPCSTR s, REGSAM d, DWORD r0) { return RegDeleteKeyExA(k, s, d, r0); }
inline LSTATUS RegDeleteTree(HKEY k, LPCSTR s) { return RegDeleteTreeA(k, s); }
inline LSTATUS RegEnumKeyEx(HKEY k, DWORD i, LPSTR n, LPDWORD cn, LPDWORD r0, LPSTR c, LPDWORD cc,
                            LPFILETIME ft) {
  return RegEnumKeyExA(k, i, n, cn, r0, c, cc, ft);
}
inline LSTATUS RegEnumKey(HKEY k, DWORD i, LPSTR n, DWORD cn) { return RegEnumKeyA(k, i, n, cn); }
inline LSTATUS RegEnumValue(HKEY k, DWORD i, LPSTR n, LPDWORD cn, LPDWORD r0, LPDWORD t, LPBYTE d,
                            LPDWORD cb) {
  return RegEnumValueA(k, i, n, cn, r0, t, d, cb);
}
inline LSTATUS RegQueryInfoKey(HKEY k, LPSTR c, LPDWORD cc, LPDWORD r0, LPDWORD sk, LPDWORD msk,
                               LPDWORD mc, LPDWORD v, LPDWORD mvn, LPDWORD mvb, LPDWORD sd,
                               LPFILETIME ft) {
  return RegQueryInfoKeyA(k, c, cc, r0, sk, msk, mc, v, mvn, mvb, sd, ft);
}

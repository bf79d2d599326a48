// Version information of files. The versions come from the scenario ("os" ->
// "fileVersions": {"C:\\Windows\\System32\\drivers\\x.sys": {"version": "1.2.3.4",
// "date": "2008-01-15", "strings": {"LegalCopyright": "..."}}}) and, for the executable,
// from what the program's resources register (plat::SetExecutableVersion). A table entry
// counts whether or not the file itself exists on the machine's drive; a path without an entry
// has no version resource (ERROR_RESOURCE_TYPE_NOT_FOUND when the file exists,
// ERROR_FILE_NOT_FOUND otherwise). Under WOW64, with redirection on, system32 paths are
// looked up as the redirector sees them (SysWOW64).
//
// The block GetFileVersionInfoA fills has a layout of our own; only VerQueryValueA reads it.
// It answers "\" (VS_FIXEDFILEINFO), "\VarFileInfo\Translation" (one pair: 0x0409, 0x04B0)
// and "\StringFileInfo\040904B0\<name>" (FileVersion, ProductVersion and the entry's
// strings; the length reported counts the terminating null).
#pragma once

#include <map>
#include <string>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/kernel/KernelObject.h"  // GetLastError, SetLastError, CloseHandle

#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VS_FFI_FILEFLAGSMASK 0x0000003Fu
#define VOS_NT_WINDOWS32 0x00040004u
#define VFT_APP 0x00000001u
#define VFT_DLL 0x00000002u
#define VFT_DRV 0x00000003u
#define VFT2_DRV_NETWORK 0x00000006u

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

// handle receives 0. 0 when the file has no version information.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);
#define GetFileVersionInfoSize GetFileVersionInfoSizeA
#define GetFileVersionInfo GetFileVersionInfoA
#define VerQueryValue VerQueryValueA

namespace plat {

struct FileVersionRecord {
  WORD version[4] = {0, 0, 0, 0};
  // StringFileInfo entries; FileVersion and ProductVersion default to "a.b.c.d".
  std::map<std::string, std::string> strings;
};

// The executable's version resource (whatever its path, see ExecutablePath()).
void SetExecutableVersion(const FileVersionRecord& record);

}  // namespace plat

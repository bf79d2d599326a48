// The OS version and WOW64 facts of the machine, from the scenario (sim::OsFacts).
#pragma once

#include <span>
#include <string>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/kernel/KernelObject.h"  // GetLastError, SetLastError, CloseHandle
#include "platform/kernel/Process.h"

#define VER_PLATFORM_WIN32s 0u
#define VER_PLATFORM_WIN32_WINDOWS 1u
#define VER_PLATFORM_WIN32_NT 2u
#define VER_NT_WORKSTATION 0x01u
#define VER_NT_DOMAIN_CONTROLLER 0x02u
#define VER_NT_SERVER 0x03u
#define VER_SUITE_SMALLBUSINESS 0x0001u
#define VER_SUITE_ENTERPRISE 0x0002u
#define VER_SUITE_TERMINAL 0x0010u
#define VER_SUITE_DATACENTER 0x0080u
#define VER_SUITE_SINGLEUSERTS 0x0100u
#define VER_SUITE_PERSONAL 0x0200u

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
using LPOSVERSIONINFOA = OSVERSIONINFOA*;
struct OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
using LPOSVERSIONINFOEXA = OSVERSIONINFOEXA*;
using OSVERSIONINFO = OSVERSIONINFOA;
using OSVERSIONINFOEX = OSVERSIONINFOEXA;
using LPOSVERSIONINFO = OSVERSIONINFOA*;
static_assert(sizeof(OSVERSIONINFOA) == 148 && sizeof(OSVERSIONINFOEXA) == 156);

// Takes an OSVERSIONINFOA or OSVERSIONINFOEXA, told apart by dwOSVersionInfoSize; any other
// size gives FALSE with ERROR_INSUFFICIENT_BUFFER.
BOOL GetVersionExA(LPOSVERSIONINFOA info);
#define GetVersionEx GetVersionExA
DWORD GetVersion();

// Found through GetProcAddress on kernel32.dll where the machine's version has them:
// IsWow64Process from XP SP2, Server 2003 SP1 and version 6; the redirection functions from
// XP x64 Edition, Server 2003 SP1 and version 6. Elsewhere GetProcAddress gives NULL with
// ERROR_PROC_NOT_FOUND. hProcess: GetCurrentProcess() or a handle of the process.
BOOL IsWow64Process(HANDLE process, PBOOL wow64);
// Switches the calling thread's file-system redirection; FALSE with ERROR_INVALID_FUNCTION
// on a machine that does not run the process under WOW64.
BOOLEAN Wow64EnableWow64FsRedirection(BOOLEAN enable);
BOOL Wow64DisableWow64FsRedirection(PVOID* oldValue);
BOOL Wow64RevertWow64FsRedirection(PVOID oldValue);

namespace plat {

// Whether the calling thread's file accesses are redirected (system32 -> SysWOW64) now: the
// machine runs the process under WOW64 and the thread has not switched redirection off.
bool Wow64FsRedirectionActive();
// kernel32.dll's exports whose presence depends on the OS version.
std::span<const ModuleExport> Kernel32Exports();

}  // namespace plat

namespace plat {

// A path as the file system redirector shows it to the calling thread: under WOW64 with
// redirection on, C:\Windows\System32\... becomes C:\Windows\SysWOW64\... except for the
// folders the redirector leaves alone (catroot, catroot2, driverstore, drivers\etc, logfiles,
// spool). Otherwise unchanged.
std::string Wow64RedirectPath(const std::string& windowsPath);

}  // namespace plat

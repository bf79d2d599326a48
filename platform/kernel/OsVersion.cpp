/*
 * Answers version and WOW64 questions from the current sim::OsFacts, which each call fetches anew.
 * The export table pairs functions with a check on the OS version, so a lookup can hide those the
 * machine would lack. The three redirection switches change one per-thread flag, and
 * Wow64RedirectPath reads that flag, through Wow64FsRedirectionActive, to decide whether a
 * System32 path is rewritten for the calling thread.
 */
#include "platform/kernel/OsVersion.h"

#include <cstring>

#include "platform/kernel/Thread.h"
#include "sim/os/OsFacts.h"

namespace {

// Stored as "off" so that a new thread starts with redirection on. Switching it in one thread
// leaves the others as they were.
thread_local bool t_redirectionOff = false;

// Where the functions first appeared, by version and service pack (with XP x64 Edition, a
// 5.2 workstation, counting for the redirection functions from its first release).
struct Since {
  DWORD major;
  DWORD minor;
  // The lowest service pack of exactly this major.minor that has the function.
  WORD servicePack;
  // Lets a workstation of this version pass whatever its service pack.
  bool workstationAlways;
};
constexpr Since kIsWow64Since[] = {{5, 1, 2, false}, {5, 2, 1, false}, {6, 0, 0, false}};
// Version 5.2 without a service pack passes here as a workstation, but as a server it needs
// service pack 1. The same workstation fails kIsWow64Since, whose 5.2 row has no such exception.
constexpr Since kRedirectionSince[] = {{5, 2, 1, true}, {6, 0, 0, false}};

// The last row is the version from which on every release has the function; the rows before
// it are earlier versions that got it with a service pack.
template <size_t N>
bool presentOn(const Since (&rows)[N]) {
  const sim::OsFacts os = sim::OsFacts::current();
  if (os.platformId != VER_PLATFORM_WIN32_NT) return false;
  const Since& always = rows[N - 1];
  if (os.major > always.major || (os.major == always.major && os.minor >= always.minor)) {
    return true;
  }
  // Only versions below the last row get here, so they need an exact match: 5.1 with service pack
  // 1 fails the {5, 1, 2} row, and 5.0 matches no row at all.
  for (const Since& s : rows) {
    if (os.major != s.major || os.minor != s.minor) continue;
    return os.servicePackMajor >= s.servicePack ||
           (s.workstationAlways && os.productType == VER_NT_WORKSTATION);
  }
  return false;
}
bool hasIsWow64() { return presentOn(kIsWow64Since); }
bool hasRedirection() { return presentOn(kRedirectionSince); }

template <class F>
FARPROC asProc(F* f) {
  // Through the generic function pointer type, which converts to and from any other.
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}

// A null third member means the export does not depend on the version.
const plat::ModuleExport kKernel32Exports[] = {
    {"IsWow64Process", asProc(&IsWow64Process), &hasIsWow64},
    {"Wow64EnableWow64FsRedirection", asProc(&Wow64EnableWow64FsRedirection), &hasRedirection},
    {"Wow64DisableWow64FsRedirection", asProc(&Wow64DisableWow64FsRedirection), &hasRedirection},
    {"Wow64RevertWow64FsRedirection", asProc(&Wow64RevertWow64FsRedirection), &hasRedirection},
    {"GetVersionExA", asProc(&GetVersionExA), nullptr},
};

// Distinct values for Wow64DisableWow64FsRedirection's "old value".
PVOID redirectionToken(bool off) {
  // The values 1 and 2 are compared, not dereferenced. Neither is null, so a caller's null "old
  // value" is refused by Wow64RevertWow64FsRedirection instead of passing for a saved state.
  return reinterpret_cast<PVOID>(static_cast<ULONG_PTR>(off ? 1 : 2));
}

}  // namespace

namespace plat {

bool Wow64FsRedirectionActive() { return sim::OsFacts::current().wow64 && !t_redirectionOff; }

std::span<const ModuleExport> Kernel32Exports() { return kKernel32Exports; }

}  // namespace plat

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The caller must fill in the size before the call: it is the only sign of which structure info
  // points at, and so of how many bytes may be written.
  const DWORD size = info->dwOSVersionInfoSize;
  if (size != sizeof(OSVERSIONINFOA) && size != sizeof(OSVERSIONINFOEXA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const sim::OsFacts os = sim::OsFacts::current();
  info->dwMajorVersion = os.major;
  info->dwMinorVersion = os.minor;
  info->dwBuildNumber = os.build;
  info->dwPlatformId = os.platformId;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  // Copies at most 127 of the 128 characters; the memset before it supplies the terminating null
  // when the text is cut.
  std::strncpy(info->szCSDVersion, os.servicePack.c_str(), sizeof info->szCSDVersion - 1);
  if (size == sizeof(OSVERSIONINFOEXA)) {
    auto* ex = reinterpret_cast<LPOSVERSIONINFOEXA>(info);
    ex->wServicePackMajor = os.servicePackMajor;
    ex->wServicePackMinor = os.servicePackMinor;
    ex->wSuiteMask = os.suiteMask;
    ex->wProductType = os.productType;
    ex->wReserved = 0;
  }
  return TRUE;
}

DWORD GetVersion() {
  const sim::OsFacts os = sim::OsFacts::current();
  // Major goes in the lowest byte, minor in the next, and the build in the high word: 5.1 build
  // 2600 gives 0x0A280105. Off the NT platform the top bit is set instead and the build is left
  // out.
  DWORD v = (os.major & 0xFF) | ((os.minor & 0xFF) << 8);
  if (os.platformId == VER_PLATFORM_WIN32_NT) {
    v |= (os.build & 0x7FFF) << 16;
  } else {
    v |= 0x80000000u;
  }
  return v;
}

BOOL IsWow64Process(HANDLE process, PBOOL wow64) {
  if (process != GetCurrentProcess()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!wow64) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *wow64 = sim::OsFacts::current().wow64 ? TRUE : FALSE;
  return TRUE;
}

BOOLEAN Wow64EnableWow64FsRedirection(BOOLEAN enable) {
  if (!sim::OsFacts::current().wow64) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  t_redirectionOff = !enable;
  return TRUE;
}

BOOL Wow64DisableWow64FsRedirection(PVOID* oldValue) {
  if (!sim::OsFacts::current().wow64) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  // The state is saved before it is overwritten. A nested disable thus gets the "off" token, and
  // reverting with it leaves redirection off until the outer revert.
  if (oldValue) *oldValue = redirectionToken(t_redirectionOff);
  t_redirectionOff = true;
  return TRUE;
}

BOOL Wow64RevertWow64FsRedirection(PVOID oldValue) {
  if (!sim::OsFacts::current().wow64) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  if (oldValue != redirectionToken(true) && oldValue != redirectionToken(false)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  t_redirectionOff = oldValue == redirectionToken(true);
  return TRUE;
}

namespace plat {

std::string Wow64RedirectPath(const std::string& windowsPath) {
  if (!Wow64FsRedirectionActive()) return windowsPath;
  std::string key = sim::OsFacts::fileKey(windowsPath);
  const std::string system32 = "C:\\WINDOWS\\SYSTEM32";
  // The character after the prefix must be a backslash or the end, so a sibling such as
  // C:\WINDOWS\SYSTEM32X is left alone.
  if (key.rfind(system32, 0) != 0 || (key.size() > system32.size() && key[system32.size()] != '\\')) {
    return windowsPath;
  }
  static const char* const kExempt[] = {"CATROOT", "CATROOT2", "DRIVERSTORE", "DRIVERS\\ETC",
                                        "LOGFILES", "SPOOL"};
  // What follows the folder and its backslash; empty for the folder itself, which matches no
  // exempt entry and is redirected.
  std::string rest = key.size() > system32.size() + 1 ? key.substr(system32.size() + 1) : "";
  for (const char* exempt : kExempt) {
    std::string e = exempt;
    // Again whole components only: DRIVERS\ETC\HOSTS is exempt, while DRIVERS\ETCX and SPOOLER are
    // not.
    if (rest.rfind(e, 0) == 0 && (rest.size() == e.size() || rest[e.size()] == '\\')) {
      return windowsPath;
    }
  }
  // Keep the caller's spelling of what follows the folder.
  std::string tail = windowsPath.substr(std::min(windowsPath.size(), system32.size()));
  // The tail still begins with its backslash: C:\Windows\System32\foo.dll gives
  // C:\Windows\SysWOW64\foo.dll.
  return "C:\\Windows\\SysWOW64" + tail;
}

}  // namespace plat

// The program's own facts: its command line, its executable's path, and the modules it can
// load and look functions up in (kernel32.dll with the functions that depend on the OS
// version, and whatever other facilities register).
#pragma once

#include <span>
#include <string>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/kernel/KernelObject.h"  // GetLastError, SetLastError, CloseHandle

using FARPROC = INT_PTR(WINAPI*)();

LPSTR GetCommandLineA();
#define GetCommandLine GetCommandLineA

// hModule NULL: the executable. The path is truncated to size characters when it does not
// fit, as the platform does: from version 6 on with a terminating null and
// ERROR_INSUFFICIENT_BUFFER, before that without the null (last error ERROR_SUCCESS). Returns
// the length copied (without the null), or size when truncated.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
#define GetModuleFileName GetModuleFileNameA
// NULL: the executable's module. Otherwise a loaded module by file name ("KERNEL32",
// "kernel32.dll", a full path: only the file name counts, without regard to case).
HMODULE GetModuleHandleA(LPCSTR moduleName);
#define GetModuleHandle GetModuleHandleA
HMODULE LoadLibraryA(LPCSTR fileName);
#define LoadLibrary LoadLibraryA
BOOL FreeLibrary(HMODULE module);
// By name; by ordinal (MAKEINTRESOURCE) nothing is exported. A function the machine's OS
// version does not have is absent: NULL with ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

namespace plat {

// The launcher sets what the process was started with: the whole command line (program name
// first, quoted as typed) and the arguments after the program name (what WinMain receives).
void SetCommandLine(std::string full, std::string argsWithoutProgramName);
// The arguments after the program name; "" when the launcher set none.
std::string CommandLineArguments();

HMODULE ExecutableModule();

// A function a module exports. present(), when given, says whether the machine's OS has it.
struct ModuleExport {
  const char* name;
  FARPROC proc;
  bool (*present)();
};
// Makes a module loadable (LoadLibraryA) with these exports, added to what it exported
// before. moduleName as in GetModuleHandleA ("wlanapi.dll"); windowsPath is what
// GetModuleFileNameA reports for it.
void RegisterModule(const char* moduleName, const char* windowsPath,
                    std::span<const ModuleExport> exports);

}  // namespace plat

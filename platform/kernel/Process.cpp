#include "platform/kernel/Process.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/files/Files.h"
#include "platform/kernel/KernelObject.h"
#include "platform/kernel/ModuleTable.h"
#include "sim/os/OsFacts.h"

namespace {

struct CommandLine {
  std::mutex mutex;
  bool set = false;
  std::string full;
  std::string args;
  // GetCommandLineA hands out a pointer that must stay valid: each text it ever returned is
  // kept, since the launcher sets the line once and a copy per change is cheap.
  std::vector<std::unique_ptr<std::string>> handedOut;
};
CommandLine& commandLine() {
  static CommandLine c;
  return c;
}

}  // namespace

namespace plat {

void SetCommandLine(std::string full, std::string argsWithoutProgramName) {
  CommandLine& c = commandLine();
  std::lock_guard lock(c.mutex);
  c.set = true;
  c.full = std::move(full);
  c.args = std::move(argsWithoutProgramName);
}

std::string CommandLineArguments() {
  CommandLine& c = commandLine();
  std::lock_guard lock(c.mutex);
  return c.args;
}

void RegisterModule(const char* moduleName, const char* windowsPath,
                    std::span<const ModuleExport> exports) {
  ModuleTable::get().add(moduleName, windowsPath, exports);
}

}  // namespace plat

LPSTR GetCommandLineA() {
  CommandLine& c = commandLine();
  std::lock_guard lock(c.mutex);
  std::string text = c.set ? c.full : "\"" + plat::ExecutablePath() + "\"";
  if (c.handedOut.empty() || *c.handedOut.back() != text) {
    c.handedOut.push_back(std::make_unique<std::string>(std::move(text)));
  }
  return c.handedOut.back()->data();
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  std::string path;
  if (!plat::ModuleTable::get().path(module, path)) return 0;
  if (!fileName && size > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (path.size() < size) {
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
  }
  // How a cut path ends depends on the system's version (asked only then: a message loop
  // asks for the program's path with every message).
  if (sim::OsFacts::current().major >= 6) {
    if (size > 0) {
      std::memcpy(fileName, path.data(), size - 1);
      fileName[size - 1] = '\0';
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
  } else {
    if (size > 0) std::memcpy(fileName, path.data(), size);
    SetLastError(ERROR_SUCCESS);
  }
  return size;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (!moduleName) return plat::ExecutableModule();
  return plat::ModuleTable::get().find(moduleName, false);
}

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return plat::ModuleTable::get().find(fileName, true);
}

BOOL FreeLibrary(HMODULE module) { return plat::ModuleTable::get().free(module) ? TRUE : FALSE; }

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  return plat::ModuleTable::get().proc(module, procName);
}

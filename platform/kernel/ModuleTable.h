// The modules of the process: the executable, kernel32.dll (always loaded) and the modules
// other facilities register. Each has a fixed base address, which is its HMODULE.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/Process.h"

namespace plat {

class ModuleTable {
 public:
  static ModuleTable& get();

  void add(const char* moduleName, const char* windowsPath, std::span<const ModuleExport> exports);
  // Each sets the last error as the platform's functions do.
  HMODULE find(const char* moduleName, bool load);
  bool free(HMODULE module);
  FARPROC proc(HMODULE module, const char* procName);
  // The module's Windows path; false for an unknown module.
  bool path(HMODULE module, std::string& out);

  // "C:\x\KERNEL32.DLL" -> "kernel32"
  static std::string keyOf(const char* moduleName);

 private:
  ModuleTable();
  struct Module {
    std::string key;
    std::string path;
    HMODULE base;
    bool pinned;
    int loads = 0;
    std::vector<ModuleExport> exports;
  };
  Module* byHandleLocked(HMODULE module);

  std::mutex mutex_;
  std::vector<Module> modules_;
  ULONG_PTR nextBase_ = 0x10000000;
};

}  // namespace plat

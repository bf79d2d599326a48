/*
 * Keeps a list of modules with made-up base addresses and answers name, export and path queries
 * from it. Registering a module only makes it known; find with load set raises its load count, and
 * the other calls accept its handle only while that count is above 0 or the module is pinned. The
 * executable is answered apart from the list, before the mutex is taken.
 */
#include "platform/kernel/ModuleTable.h"

#include <cctype>
#include <cstring>

#include "platform/files/Files.h"
#include "platform/kernel/OsVersion.h"

namespace plat {

namespace {
// The executable loads at the classic base of 32-bit programs.
const HMODULE kExecutable = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x00400000));
const HMODULE kKernel32 = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x77E40000));
}  // namespace

HMODULE ExecutableModule() { return kExecutable; }

ModuleTable& ModuleTable::get() {
  static ModuleTable table;
  return table;
}

ModuleTable::ModuleTable() {
  Module k;
  k.key = "kernel32";
  k.path = "C:\\Windows\\system32\\kernel32.dll";
  k.base = kKernel32;
  // Pinned means usable at a load count of 0, so kernel32 can be found without being loaded first
  // and survives any number of frees.
  k.pinned = true;
  auto exports = Kernel32Exports();
  k.exports.assign(exports.begin(), exports.end());
  modules_.push_back(std::move(k));
}

std::string ModuleTable::keyOf(const char* moduleName) {
  std::string name(moduleName);
  size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only ".dll" is cut: "app.exe" keeps its ending, and a name that is just ".dll" stays whole.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0) name.resize(name.size() - 4);
  return name;
}

void ModuleTable::add(const char* moduleName, const char* windowsPath,
                      std::span<const ModuleExport> exports) {
  std::lock_guard lock(mutex_);
  std::string key = keyOf(moduleName);
  for (Module& m : modules_) {
    if (m.key == key) {
      // Registering a known module again extends it, keeping its handle and load count. For a
      // repeated export name the earlier entry wins, as proc searches from the front.
      m.exports.insert(m.exports.end(), exports.begin(), exports.end());
      if (windowsPath) m.path = windowsPath;
      return;
    }
  }
  Module m;
  m.key = key;
  m.path = windowsPath ? windowsPath : std::string("C:\\Windows\\system32\\") + moduleName;
  // The first registered module gets 0x10000000, the next 0x10100000.
  m.base = reinterpret_cast<HMODULE>(nextBase_);
  nextBase_ += 0x00100000;
  m.pinned = false;
  m.exports.assign(exports.begin(), exports.end());
  modules_.push_back(std::move(m));
}

ModuleTable::Module* ModuleTable::byHandleLocked(HMODULE module) {
  for (Module& m : modules_) {
    if (m.base == module) return &m;
  }
  return nullptr;
}

HMODULE ModuleTable::find(const char* moduleName, bool load) {
  std::string key = keyOf(moduleName);
  if (key == keyOf(ExecutablePath().c_str())) return kExecutable;
  std::lock_guard lock(mutex_);
  for (Module& m : modules_) {
    if (m.key != key) continue;
    if (load) {
      ++m.loads;
    } else if (!m.pinned && m.loads == 0) {
      break;  // known, but not loaded
    }
    return m.base;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

bool ModuleTable::free(HMODULE module) {
  if (module == kExecutable) return true;
  std::lock_guard lock(mutex_);
  Module* m = byHandleLocked(module);
  if (!m || (!m->pinned && m->loads == 0)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // A pinned module at 0 stays there, so the count never turns negative.
  if (m->loads > 0) --m->loads;
  return true;
}

FARPROC ModuleTable::proc(HMODULE module, const char* procName) {
  if (module == kExecutable || module == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  Module* m = byHandleLocked(module);
  if (!m || (!m->pinned && m->loads == 0)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // A name argument may carry a small integer instead of a pointer; it must be ruled out before
  // strcmp reads it.
  if (procName && !IS_INTRESOURCE(procName)) {
    for (const ModuleExport& e : m->exports) {
      if (std::strcmp(e.name, procName) != 0) continue;
      // An export whose present() returns false is reported as not found.
      if (e.present && !e.present()) break;
      return e.proc;
    }
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

bool ModuleTable::path(HMODULE module, std::string& out) {
  // Null stands for the executable here, whereas proc rejects it.
  if (module == nullptr || module == kExecutable) {
    out = ExecutablePath();
    return true;
  }
  std::lock_guard lock(mutex_);
  Module* m = byHandleLocked(module);
  if (!m || (!m->pinned && m->loads == 0)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return false;
  }
  out = m->path;
  return true;
}

}  // namespace plat

/*
 * Builds the Windows folder names as text from the user's name, and creates the matching host
 * folders under the current machine root. ensureExist() maps each name to a host path and makes
 * it, at most once per process for each combination of root, user and program folder.
 */
#include "platform/files/SystemFolders.h"

#include <mutex>
#include <set>
#include <system_error>

#include "platform/files/HostResolver.h"
#include "platform/files/ProcessPaths.h"
#include "sim/core/MachineRoot.h"
#include "sim/os/OsFacts.h"

namespace plat {

std::string SystemFolders::userName() {
  std::string name = sim::OsFacts::current().userName;
  return name.empty() ? std::string("skylet") : name;
}

std::string SystemFolders::windowsFolder() { return "C:\\Windows"; }

std::string SystemFolders::localAppData() {
  return "C:\\Users\\" + userName() + "\\AppData\\Local";
}

std::string SystemFolders::tempFolder() { return localAppData() + "\\Temp"; }

void SystemFolders::ensureExist() {
  // Once per root, user and program folder: the check walks the host folders.
  static std::mutex mutex;
  static std::set<std::string> done;
  // The current directory stands in when the executable's path is not absolute.
  std::string programFolder = ProcessPaths::get().currentDirectory().str();
  if (auto exe = WindowsPath::absolute(ProcessPaths::get().executable())) {
    programFolder = exe->parent().str();
  }
  std::string id = sim::MachineRoot::path().string() + "|" + userName() + "|" + programFolder;
  {
    std::lock_guard lock(mutex);
    // insert() reports false for an id already in the set. The lock covers just this test, so the
    // slower folder work runs outside it.
    if (!done.insert(id).second) return;
  }
  for (const std::string& folder : {windowsFolder(), tempFolder(), programFolder}) {
    std::optional<WindowsPath> path = WindowsPath::absolute(folder);
    if (!path) continue;
    if (std::optional<std::filesystem::path> host = HostResolver::map(*path)) {
      std::error_code ec;
      sim::MakePrivateFolders(*host, ec);
    }
  }
}

}  // namespace plat

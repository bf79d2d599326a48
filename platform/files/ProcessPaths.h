// The process's own paths: its executable's Windows path and its current directory.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/files/WindowsPath.h"

namespace plat {

class ProcessPaths {
 public:
  static ProcessPaths& get();

  std::string executable();
  // Also puts the current directory back to the executable's folder.
  void setExecutable(const std::string& windowsPath);

  // The current directory; until one is set, the executable's folder.
  WindowsPath currentDirectory();
  void setCurrentDirectory(const WindowsPath& dir);
  // A path of the program resolved against the current directory.
  std::optional<WindowsPath> resolve(const char* text);

 private:
  ProcessPaths() = default;
  WindowsPath programFolderLocked() const;

  std::mutex mutex_;
  std::string executable_ = "C:\\Program Files\\Velmora\\Skylet\\Skylet2007.exe";
  std::optional<WindowsPath> current_;
};

}  // namespace plat

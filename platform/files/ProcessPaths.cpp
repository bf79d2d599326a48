/*
 * Keeps the executable's path and the current directory behind one mutex, and works out the
 * executable's folder on demand for as long as no current directory is set.
 */
#include "platform/files/ProcessPaths.h"

namespace plat {

ProcessPaths& ProcessPaths::get() {
  static ProcessPaths paths;
  return paths;
}

std::string ProcessPaths::executable() {
  std::lock_guard lock(mutex_);
  return executable_;
}

void ProcessPaths::setExecutable(const std::string& windowsPath) {
  std::lock_guard lock(mutex_);
  executable_ = windowsPath;
  current_.reset();
}

WindowsPath ProcessPaths::programFolderLocked() const {
  std::optional<WindowsPath> exe = WindowsPath::absolute(executable_);
  // An executable path that does not parse as absolute falls back to the root of C:.
  return exe ? exe->parent() : *WindowsPath::absolute("C:\\");
}

WindowsPath ProcessPaths::currentDirectory() {
  std::lock_guard lock(mutex_);
  return current_ ? *current_ : programFolderLocked();
}

void ProcessPaths::setCurrentDirectory(const WindowsPath& dir) {
  std::lock_guard lock(mutex_);
  current_ = dir;
}

std::optional<WindowsPath> ProcessPaths::resolve(const char* text) {
  if (!text) return std::nullopt;
  // currentDirectory() takes the mutex itself, and std::mutex is not recursive, so this method
  // must not hold it here.
  return WindowsPath::resolve(text, currentDirectory());
}

}  // namespace plat

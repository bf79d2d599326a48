// The process's window classes, found by name (case-insensitive) or atom.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/user/WindowClass.h"

namespace plat::wm {

class ClassRegistry {
 public:
  static ClassRegistry& get();

  // Registers; 0 with ERROR_CLASS_ALREADY_EXISTS when the name is taken.
  ATOM add(WindowClass cls);
  // Name or MAKEINTATOM atom; null when unknown.
  std::shared_ptr<WindowClass> find(LPCSTR nameOrAtom);
  // false when unknown (ERROR_CLASS_DOES_NOT_EXIST) or in use (ERROR_CLASS_HAS_WINDOWS).
  bool remove(LPCSTR nameOrAtom);

 private:
  ClassRegistry();
  static std::string key(std::string_view name);
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<WindowClass>> byName_;
  ATOM nextAtom_ = 0xC000;
};

}  // namespace plat::wm

/*
 * Keeps the classes in one map under upper-cased names and hands them out as shared pointers, so a
 * class already found outlives its removal. The map and the atom counter are guarded by mutex_,
 * which is not recursive.
 */
#include "platform/user/ClassRegistry.h"

#include "platform/kernel/KernelObject.h"
#include "platform/user/UserInternal.h"

namespace plat::wm {

ClassRegistry& ClassRegistry::get() {
  // Allocated and not freed, so the registry still works while other static objects are being
  // destroyed at exit.
  static ClassRegistry* r = new ClassRegistry();
  return *r;
}

ClassRegistry::ClassRegistry() = default;

std::string ClassRegistry::key(std::string_view name) {
  std::string k(name);
  for (char& c : k) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return k;
}

ATOM ClassRegistry::add(WindowClass cls) {
  std::lock_guard lock(mutex_);
  std::string k = key(cls.name);
  if (byName_.count(k)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  cls.atom = nextAtom_++;
  // Read before the next line moves cls away.
  ATOM atom = cls.atom;
  byName_.emplace(k, std::make_shared<WindowClass>(std::move(cls)));
  return atom;
}

std::shared_ptr<WindowClass> ClassRegistry::find(LPCSTR nameOrAtom) {
  if (!nameOrAtom) return nullptr;
  std::lock_guard lock(mutex_);
  if (IS_INTRESOURCE(nameOrAtom)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
    for (auto& [k, c] : byName_) {
      if (c->atom == atom) return c;
    }
    return nullptr;
  }
  auto it = byName_.find(key(nameOrAtom));
  return it == byName_.end() ? nullptr : it->second;
}

bool ClassRegistry::remove(LPCSTR nameOrAtom) {
  // find takes mutex_ itself, so it has to finish before the lock below; the other order would
  // deadlock.
  auto cls = find(nameOrAtom);
  std::lock_guard lock(mutex_);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return false;
  }
  {
    // The window table is locked while mutex_ is held, so code that holds the table lock must not
    // call into the registry.
    auto table = LockTable();
    if (cls->windowCount > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return false;
    }
  }
  byName_.erase(key(cls->name));
  return true;
}

}  // namespace plat::wm

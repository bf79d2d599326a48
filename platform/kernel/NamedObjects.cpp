/*
 * Maps names to kernel objects through weak references, so callers asking for one name share one
 * object without the map keeping it alive. findOrCreate uses the name exactly as given, so it has
 * to go through canonical first.
 */
#include "platform/kernel/NamedObjects.h"

#include <cstring>

namespace plat {

NamedObjects& NamedObjects::get() {
  static NamedObjects instance;
  return instance;
}

bool NamedObjects::canonical(const char* name, std::string& out) {
  std::string n(name);
  if (n.size() > MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  if (n.rfind("Local\\", 0) == 0) n.erase(0, 6);
  // "Local\Foo" is "Foo" by now; "Global\Foo" is searched from index 7, past the prefix's own
  // backslash.
  size_t start = n.rfind("Global\\", 0) == 0 ? 7 : 0;
  if (n.find('\\', start) != std::string::npos) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  out = std::move(n);
  return true;
}

std::shared_ptr<KernelObject> NamedObjects::findOrCreate(
    const std::string& name, bool& existed,
    const std::function<std::shared_ptr<KernelObject>()>& create) {
  std::lock_guard lock(mutex_);
  auto it = objects_.find(name);
  if (it != objects_.end()) {
    if (auto live = it->second.lock()) {
      existed = true;
      return live;
    }
    objects_.erase(it);
  }
  existed = false;
  std::shared_ptr<KernelObject> made = create();
  // A null result is returned but not recorded, so the next call tries again.
  if (made) objects_[name] = made;
  // Drop entries of objects that have gone meanwhile, so the map does not only grow.
  std::erase_if(objects_, [](const auto& entry) { return entry.second.expired(); });
  return made;
}

}  // namespace plat
